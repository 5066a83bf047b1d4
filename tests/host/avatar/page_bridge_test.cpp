/*
 * Drives the whole avatar editor through the line protocol that its page speaks. A call goes out
 * as one line of JSON over loopback TCP, the bridge carries it out while the test pumps frames,
 * and the events come back as lines that Until collects in order. A painting needs an avatar
 * first, so Initialize comes before PaintHair's own call. PageHost shares its lines with the
 * socket's callbacks under a mutex, while the brush, the drawing and the avatar are shared state
 * that the tests read directly.
 */
#include <gmock/gmock.h>
#include <httplib.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/input.h"
#include "engine/desktop/image_codec.h"
#include "engine/desktop/image_decode.h"
#include "engine/desktop/platform.h"
#include "engine/io/device.h"
#include "engine/io/event_loop.h"
#include "engine/io/tcp.h"
#include "engine/scene/camera.h"
#include "engine/scene/components.h"
#include "host/avatar/avatar_assets.h"
#include "host/avatar/bridge/web_gl_avatar.h"
#include "host/avatar/camera/camera_ctrl.h"
#include "host/avatar/client_avatar.h"
#include "host/avatar/drawing/client_drawing.h"
#include "host/avatar/drawing/drawing_instance.h"
#include "host/avatar/paint/drawing_record.h"
#include "host/avatar/paint/drawing_setting.h"
#include "host/avatar/paint/saved_painting.h"
#include "host/core/client_console.h"
#include "host/core/contacts.h"
#include "localserver/server.h"
#include "tests/host/avatar/avatar_world.h"
#include "tests/support/temp_folder.h"

namespace Tavrin::Bridge {
namespace {

using engine::Json;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

/// The largest file the editor takes from the page.
constexpr std::uintmax_t kMostFileBytes = 64 << 20;
constexpr const char* kSkeleton = R"({"children": [{"name": "mesh"}, {"name": "root"}]})";
// A box of size 2 covers the middle of the screen, which is where Stroke and Tap press.
constexpr const char* kPart = R"({"MeshRenderer": {"mesh": {"shapes": [{"shape": "box", "size": 2}]}}})";

/// The page's side: it listens on the loopback address, and writes down every line the editor sends.
class PageHost {
public:
    PageHost()
        : listener_(loop_, {"127.0.0.1", 0}, [this](std::unique_ptr<engine::io::TcpStream> stream) {
              engine::io::TcpHandlers handlers;
              handlers.on_data = [this](std::string_view bytes) {
                  std::lock_guard lock(mutex_);
                  // TCP keeps no line boundaries: a chunk may end within a line or hold several.
                  // Complete lines are parsed and cut off, and the rest waits for more. After
                  // {"a":1}, a line break and {"b", one line is stored and {"b" stays pending.
                  pending_.append(bytes);
                  for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
                      lines_.push_back(Json::parse(pending_.substr(0, end)));
                      pending_.erase(0, end + 1);
                  }
              };
              // Started before the lock is taken, because on_data takes the same mutex, which is
              // not recursive.
              stream->Start(std::move(handlers));
              std::lock_guard lock(mutex_);
              stream_ = std::move(stream);
          }) {}
    ~PageHost() {
        std::lock_guard lock(mutex_);
        stream_.reset();
    }

    std::uint16_t port() const { return listener_.port(); }
    bool connected() {
        std::lock_guard lock(mutex_);
        return stream_ != nullptr;
    }
    // There must be a connection by now, as the stream is null until the editor has connected; the
    // fixture's constructor waits for that. The line is sent as it is, so a test can also send one
    // that is no call.
    void Call(const std::string& line) {
        std::lock_guard lock(mutex_);
        stream_->Send(line + "\n");
    }
    void Call(const std::string& method, const Json& argument) {
        Call(Json{{"call", method}, {"arg", argument}}.dump());
    }
    /// The events so far, as "NAME data", taken out.
    std::vector<Json> Take() {
        std::lock_guard lock(mutex_);
        // The list is left empty, so an event is handed out once and a later wait cannot be
        // satisfied by an old one.
        return std::exchange(lines_, {});
    }

private:
    engine::io::EventLoop loop_;
    engine::io::TcpListener listener_;
    std::mutex mutex_;
    std::unique_ptr<engine::io::TcpStream> stream_;
    std::string pending_;
    std::vector<Json> lines_;
};

/// The whole editor, driven as the page drives it.
class PageBridgeTest : public test::AvatarWorld {
protected:
    PageBridgeTest() {
        // The component types have to be known before a bundle that names a MeshRenderer is turned
        // into objects.
        engine::RegisterSceneComponents();
        engine::Object& eye = engine::Object::Create("camera");
        // The editor's scene gives the camera its controller; without one nothing is painted.
        Avatar::CameraCtrl::instance().windowsCamera =
            std::make_shared<Avatar::WindowsCameraController>(nullptr, &eye.AddComponent<engine::Camera>());
        Serve("mesh_boy_001_skeleton.bundle", kSkeleton);
        Serve("hair.bundle", kPart);
        Serve("hair.png", engine::desktop::EncodePng(engine::Image(8, 8, {40, 120, 200, 255})));
        bridge_ = &test::LoggingBridge("bridge");
        bridge_->Listen(
            PageChannel::Loopback(page_.port(), [this](const std::string& line) { bridge_->Receive(line); }));
        // The connection is made in the background, and a call before it would find no stream to
        // send on.
        EXPECT_TRUE(PumpUntil([&] { return page_.connected(); }));
    }

    /// A ".bundle" is made a package of the model that `bytes` describes; the rest is served as it is.
    void Serve(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(folder_.path() + "/server/assets/android");
        std::ofstream(folder_.path() + "/server/assets/android/" + name, std::ios::binary)
            << (name.ends_with(".bundle") ? test::ModelBundle(folder_, name, bytes) : bytes);
    }
    std::string Address(const std::string& name) const { return server_.url() + "assets/android/" + name; }

    /// Waits for the event, and answers every event that came until it, as "NAME data" lines.
    std::vector<std::string> Until(const std::string& event) {
        // The whole batch of a Take is kept, including events that arrived behind the awaited one.
        // Where a test matches the result with ElementsAre, it therefore also checks that nothing
        // else came along.
        std::vector<std::string> seen;
        const bool came = PumpUntil([&] {
            for (const Json& line : page_.Take()) {
                const Json& data = line["data"];
                // Null data leaves the bare name, a string is added without quotes, and other data
                // is added as JSON text, as in OPEN_FILE_COMPLATED {"bytes":17}.
                const std::string text = data.is_null()     ? ""
                                         : data.is_string() ? data.get<std::string>()
                                                            : data.dump();
                seen.push_back(line["event"].get<std::string>() + (text.empty() ? "" : " " + text));
            }
            // The match is by prefix: "ERROR_MESSAGE_NOTICE" waits for whichever notice comes
            // first, a longer text for one notice in particular.
            return std::ranges::any_of(seen,
                                       [&](const std::string& line) { return line.starts_with(event); });
        });
        EXPECT_TRUE(came) << event;
        return seen;
    }
    /// The record that an event brought, as JSON.
    static Json Record(const std::string& line) { return Json::parse(line.substr(line.find(' ') + 1)); }

    /// The page's record of the boy's hair, a part that is painted afresh.
    Json Hair() const {
        // The address says player4 while Serve puts the file under android, and the part still
        // loads: the folder in the record is not used as it stands. A publish_status of 1 is a
        // part painted afresh, 2 a saved draft and 3 a published painting.
        return {{"model", server_.url() + "assets/player4/hair.bundle"},
                {"element", 5},
                {"texture", Address("hair.png")},
                {"publish_status", 1}};
    }
    /// The page starts an avatar on the boy's skeleton.
    void Initialize() {
        const Json options = {{"address", server_.url()},
                              {"skeleton", Address("mesh_boy_001_skeleton.bundle")}};
        page_.Call("Initialized", options.dump());
        Until("INITIALIZED_COMPLATED_EVENT");
    }
    /// ... and begins to paint his hair.
    void PaintHair() {
        Initialize();
        page_.Call("ElementGraffiti", Hair().dump());
        Until("GRAFFITI_INITIALIZED_COMPLETED");
    }
    /// The brush takes red, and the colour is in before anything else is done.
    void TakeRed() {
        page_.Call("SetPaintbrushColor", "#FF0000");
        // No event tells that a colour was taken, so the shared brush is watched instead. Red has
        // no green in it, so g falling to 0 marks the change.
        ASSERT_TRUE(PumpUntil([] { return Paint::DrawingSetting::instance().material.color.g == 0; }));
    }

    /// How many texels of the hair that is painted are red.
    static long Reds() {
        // The texture is fetched anew for each count, because a drawn one is handed out as a copy
        // that later strokes do not reach. Only pure red counts, not a blended shade.
        const auto texture = Client::Avatar::GetElementComponent(5)->GetElementTexture();
        return std::ranges::count(texture->image().pixels, engine::Pixel{255, 0, 0, 255});
    }

    /// A press at the middle of the screen, held for a frame, and let go.
    void Stroke() {
        // The middle of the 320 x 240 platform. Press and release go into different frames, unlike
        // in Tap.
        const engine::Vec2 middle{160, 120};
        engine::Input::Current().Push(
            engine::PointerEvent{engine::kLeftMouseButton, engine::PointerEvent::Phase::kDown, middle});
        Step();
        Step();
        engine::Input::Current().Push(
            engine::PointerEvent{engine::kLeftMouseButton, engine::PointerEvent::Phase::kUp, middle});
        Step();
    }
    /// A press let go before the next frame, as a quick click or a tap can be.
    void Tap() {
        const engine::Vec2 middle{160, 120};
        for (const auto phase : {engine::PointerEvent::Phase::kDown, engine::PointerEvent::Phase::kUp})
            engine::Input::Current().Push(engine::PointerEvent{engine::kLeftMouseButton, phase, middle});
        // A single step takes in both the press and the release, so the button is up again by the
        // end of the only frame that sees it.
        Step();
    }

    // The members are built in this order and destroyed in reverse: the device and the server keep
    // their data in this folder, so it has to come first and go last.
    test::TempFolder folder_;
    engine::io::Device device_{{.data_dir = folder_.path() + "/device"}};
    localserver::Server server_{localserver::Settings{.data_dir = folder_.path() + "/server"}};
    engine::desktop::Platform platform_{{.width = 320, .height = 240, .off_screen = true}};
    PageHost page_;
    engine::Ref<WebGLAvatar> bridge_;
};

TEST_F(PageBridgeTest, TheScenesSwitchTurnsTheLogOffOrOnAsTheEditorWakes) {
    Client::Console::WriteLine("loud");
    // A component added without a description has its log switch off, and turns the console's log
    // off as it wakes. LoggingBridge sets openLog and turns it on again.
    engine::Object::Create("quiet page").AddComponent<WebGLAvatar>();
    Client::Console::WriteLine("hushed");
    Client::Console::WriteError("hushed error");
    bridge_->Receive(R"({"call": "NoSuchCall"})");
    test::LoggingBridge("page");
    Client::Console::WriteLine("loud again");
    // The two are "loud" and "loud again"; what was written in between is lost, errors included.
    EXPECT_EQ(LogCount("loud"), 2);
    EXPECT_EQ(LogCount("hushed"), 0);
    EXPECT_EQ(LogCount("page: "), 0) << "a page's call goes to the log only while it is on";
}

TEST_F(PageBridgeTest, APageStartsAnAvatarPaintsAPartSavesReopensAndPublishesIt) {
    const Json options = {{"address", server_.url()},
                          {"skeleton", Address("mesh_boy_001_skeleton.bundle")},
                          {"userId", "4"},
                          {"pid", 1},
                          {"config", ""}};
    page_.Call("Initialized", options.dump());
    EXPECT_THAT(Until("INITIALIZED_COMPLATED_EVENT"), ElementsAre("INITIALIZED_COMPLATED_EVENT"));

    const Json hair = {{"id", "hair-1"}, {"model", server_.url() + "assets/player4/hair.bundle"},
                       {"element", 5},   {"texture", Address("hair.png")},
                       {"name", "hair"}, {"publish_status", 1}};
    page_.Call("ElementGraffiti", hair.dump());
    // Entering a painting sets the part, then makes the first layer, and only then reports that it
    // is ready.
    EXPECT_THAT(Until("GRAFFITI_INITIALIZED_COMPLETED Hair"),
                ElementsAre("SET_ELEMENT_DATA_COMPLATED", "CREATE_LAYER_COMPLETED layer_0",
                            "GRAFFITI_INITIALIZED_COMPLETED Hair"));

    // Calls the page gets wrong are answered and change nothing.
    page_.Call("SetLayerAlpha", "half");
    // A call without "arg" is not dropped as malformed: its argument is read as null and refused
    // by type.
    page_.Call(R"({"call": "Undo"})");
    page_.Call("Paint", 1);
    page_.Call("not a call");
    page_.Call("SetElementData", "[{");
    page_.Call("SetPaintbrushColor", "#GG0000");
    page_.Call("SelectionLayer", "nobody");
    const auto refused = Until("ERROR_MESSAGE_NOTICE Not find the layer name:nobody");
    // Seven wrong calls give seven notices in the order of the calls. Waiting for the last one
    // therefore brings in the others too.
    ASSERT_EQ(refused.size(), 7u);
    EXPECT_EQ(refused[0], R"(ERROR_MESSAGE_NOTICE SetLayerAlpha takes a number, not "half")");
    EXPECT_EQ(refused[1], "ERROR_MESSAGE_NOTICE Undo takes an integer, not null");
    EXPECT_EQ(refused[2], "ERROR_MESSAGE_NOTICE the editor has no call Paint");
    EXPECT_THAT(refused[3], HasSubstr("the page's line is no call"));
    EXPECT_THAT(refused[4], HasSubstr("parse error"));

    page_.Call("SetPaintbrushWidth", 4);
    page_.Call("SetPaintbrushColor", "#FF0000");
    // Calls are taken in order: once the colour is in, so is the width.
    ASSERT_TRUE(PumpUntil([] { return Paint::DrawingSetting::instance().material.color.g == 0; }));
    Stroke();
    const auto reds = [] {
        const auto part = Client::Avatar::GetElementComponent(5);
        // A missing part or texture counts as -1, so that it cannot pass for a painting without
        // red.
        const auto texture = part ? part->GetElementTexture() : nullptr;
        return texture ? std::ranges::count(texture->image().pixels, engine::Pixel{255, 0, 0, 255}) : -1;
    };
    const auto red = reds();
    // The stamp is the 4 x 4 square without its corners: 16 - 4 = 12.
    EXPECT_EQ(red, 12) << "a round stamp of four texels shows on the part";
    // The argument picks the direction: 0 undoes and 1 redoes.
    page_.Call("Undo", 0);
    EXPECT_TRUE(PumpUntil([&] { return reds() == 0; })) << "undone";
    page_.Call("Undo", 1);
    EXPECT_TRUE(PumpUntil([&] { return reds() == red; })) << "redone";

    // Another part may not be entered while this painting is unsaved.
    page_.Call("ElementGraffiti", hair.dump());
    EXPECT_THAT(Until("NOTICE_SAVED_GRAFFITI_DATA"), ElementsAre("NOTICE_SAVED_GRAFFITI_DATA"));
    page_.Call("Save", "hair draft");
    auto saved = Until("SAVED_GRAFFITI_DATA_COMPLETED");
    ASSERT_EQ(saved.size(), 1u);
    const Json draft = Record(saved[0]);
    EXPECT_EQ(draft["publish_status"], 2);
    // The waiting entry goes on once saved, afresh on the same part.
    Until("GRAFFITI_INITIALIZED_COMPLETED Hair");

    // The record from the save event goes back in unchanged. Its status of 2 has the saved
    // painting imported after the usual start, which is why one more event follows.
    page_.Call("ElementGraffiti", draft.dump());
    EXPECT_THAT(Until("IMPORT_GRAFFITI_DATA_COMPLETED"),
                ElementsAre("SET_ELEMENT_DATA_COMPLATED", "CREATE_LAYER_COMPLETED layer_0",
                            "GRAFFITI_INITIALIZED_COMPLETED Hair", "IMPORT_GRAFFITI_DATA_COMPLETED"));
    EXPECT_EQ(reds(), red) << "the draft brings the stroke back";

    page_.Call("PublishGraffiti", "hair painted");
    const auto published = Until("PUBLISHING_GRAFFITI_COMPLETED");
    // Other events may come before this one, so the record is read from the last line.
    const Json record = Record(published.back());
    EXPECT_EQ(record["publish_status"], 3);
    httplib::Client client(server_.url().substr(0, server_.url().size() - 1));
    const std::string texture = record["texture"].get<std::string>();
    const auto picture =
        engine::desktop::DecodeImage(client.Get(texture.substr(server_.url().size() - 1))->body);
    ASSERT_TRUE(picture);
    // The published picture keeps the size of the part's own 8 x 8 texture.
    EXPECT_EQ(picture->width, 8);
    EXPECT_TRUE(std::ranges::count(picture->pixels, engine::Pixel{255, 0, 0, 255}) > 0);
}

}  // namespace
}  // namespace Tavrin::Bridge

namespace Tavrin::Bridge {
namespace {

TEST_F(PageBridgeTest, PaintingAsksForAnAvatarAndAPartThatCanBePainted) {
    // 9.5 has an exact float value, so it can be compared for equality below. No avatar exists yet
    // when it is set.
    page_.Call("SetPaintbrushWidth", 9.5);
    page_.Call("Undo", 0);
    page_.Call("ElementGraffiti", "null");
    EXPECT_THAT(Until("ERROR_MESSAGE_NOTICE Not find the element data With Entry"),
                ElementsAre("ERROR_MESSAGE_NOTICE Please Initialized the avatar",
                            "ERROR_MESSAGE_NOTICE Please Initialized the avatar",
                            "ERROR_MESSAGE_NOTICE Not find the element data With Entry Graffitu"));
    EXPECT_EQ(Paint::DrawingSetting::instance().paintWidth, 9.5f) << "the brush needs no painting";

    Initialize();
    // With an avatar but no painting the notice is a different one: it asks for the drawing, not
    // the avatar.
    page_.Call("NewLayer", "early");
    EXPECT_THAT(Until("ERROR_MESSAGE_NOTICE"),
                ElementsAre("ERROR_MESSAGE_NOTICE Please Initialized the drawing"));

    // A part that is hidden shows no texture to paint over.
    const Json hair = Hair();
    page_.Call("SetElementData", Json::array({hair}).dump());
    Until("SET_ELEMENT_DATA_COMPLATED");
    page_.Call("DisableElement", 5);
    page_.Call("ElementGraffiti", hair.dump());
    EXPECT_THAT(Until("ERROR_MESSAGE_NOTICE"),
                ElementsAre("SET_ELEMENT_DATA_COMPLATED",
                            "ERROR_MESSAGE_NOTICE Not find the element data With Initialized"));

    // A draft that cannot be downloaded goes on without bytes, on no slot.
    Json gone = hair;
    gone["publish_status"] = 2;
    gone["texture"] = Address("nothing.png");
    page_.Call("ElementGraffiti", gone.dump());
    EXPECT_THAT(Until("ERROR_MESSAGE_NOTICE"),
                ElementsAre("ERROR_MESSAGE_NOTICE Not find the element data With Initialized"));
    // A refused entry must leave no half-made drawing behind, or later calls would take it for a
    // painting in progress.
    EXPECT_EQ(Paint::DrawingInstance::instance().drawing, nullptr);
}

TEST_F(PageBridgeTest, ADraftThatCouldNotBeStoredStillWaitsToBeSaved) {
    PaintHair();
    Step(2);
    Stroke();
    // The shared address is changed only now, after the part was loaded from the real server, so
    // just the upload of the draft fails.
    Avatar::AvatarSetting::address = "http://127.0.0.1:9/";  // nobody listens there
    page_.Call("Save", "lost");
    // The page hears that saving has ended, but no record follows the name, as there is no stored
    // draft to reopen.
    EXPECT_THAT(Until("SAVED_GRAFFITI_DATA_COMPLETED"), ElementsAre("SAVED_GRAFFITI_DATA_COMPLETED"));
    page_.Call("ElementGraffiti", Hair().dump());
    EXPECT_THAT(Until("NOTICE_SAVED_GRAFFITI_DATA"), ElementsAre("NOTICE_SAVED_GRAFFITI_DATA"))
        << "the painting is not dropped";
}

TEST_F(PageBridgeTest, AStrokeLetGoInItsFirstFrameIsUndoneAndRedoneWhole) {
    PaintHair();
    TakeRed();
    Tap();
    const auto red = Reds();
    // Without any red the comparison after the redo would be 0 with 0 and prove nothing.
    ASSERT_GT(red, 0);
    page_.Call("Undo", 0);
    EXPECT_TRUE(PumpUntil([&] { return Reds() == 0; })) << "undone";
    page_.Call("Undo", 1);
    EXPECT_TRUE(PumpUntil([&] { return Reds() == red; })) << "redone, stamp and all";

    // Let go and pressed again within a frame: the stroke ends before the next begins.
    const std::size_t steps = Paint::DrawingRecord::caches().size();
    const engine::Vec2 middle{160, 120};
    using Phase = engine::PointerEvent::Phase;
    // Three frames: a press, a release together with the next press, and a release. That makes two
    // strokes and so two steps; if the middle frame lost the release, the strokes would run into
    // one.
    for (const auto& phases : {std::vector{Phase::kDown}, {Phase::kUp, Phase::kDown}, {Phase::kUp}}) {
        for (const Phase phase : phases)
            engine::Input::Current().Push(engine::PointerEvent{engine::kLeftMouseButton, phase, middle});
        Step();
    }
    EXPECT_EQ(Paint::DrawingRecord::caches().size(), steps + 2);
}

TEST_F(PageBridgeTest, LeavingAPaintingGivesAHiddenPartItsTextureBack) {
    PaintHair();
    TakeRed();
    Stroke();
    // An unsaved painting would hold the next entry back with a notice, so it is saved before the
    // part is left.
    page_.Call("Save", "");
    page_.Call("DisableElement", 5);
    page_.Call("ElementGraffiti", "null");
    // The null record is refused with a notice, but the old painting is left by then, so the
    // notice marks when the part can be looked at.
    Until("ERROR_MESSAGE_NOTICE");
    const auto texture = Client::Avatar::GetElementComponent(5)->GetElementTexture();
    ASSERT_TRUE(texture) << "every part is shown again";
    // All 64 texels of the 8 x 8 texture have the colour of hair.png again.
    EXPECT_EQ(std::ranges::count(texture->image().pixels, engine::Pixel{40, 120, 200, 255}), 64)
        << "the part's own texture, without the stroke";
}

TEST_F(PageBridgeTest, TheBrushMeetsOnlyTheMeshThatShowsThePainting) {
    // The mesh that shows the painting stands aside; a larger one of the same part fills the screen's middle.
    Serve("pinned.bundle", R"({"children": [
        {"name": "painted", "position": [3, 0, 0],
         "MeshRenderer": {"mesh": {"shapes": [{"shape": "box", "size": 1}]}}},
        {"name": "beside", "MeshRenderer": {"mesh": {"shapes": [{"shape": "box", "size": 4}]}}}]})");
    // The first shown mesh carries the painting, here the box at x = 3, which spans 2.5 to 3.5.
    // The box of size 4 beside it lies under the press at the middle.
    Initialize();
    Json pinned = Hair();
    pinned["model"] = server_.url() + "assets/player4/pinned.bundle";
    page_.Call("ElementGraffiti", pinned.dump());
    Until("GRAFFITI_INITIALIZED_COMPLETED");
    TakeRed();
    Stroke();
    EXPECT_EQ(Reds(), 0) << "a stroke on the other mesh paints nothing";

    const engine::Ref<engine::Object> part = Client::Avatar::GetElementComponent(5)->gameObject;
    // The part has two meshes, but only the one with the painting gets a collider. That is what
    // keeps the brush off the other.
    EXPECT_EQ(part->GetComponentsInChildren<MeshCollider>().size(), 1u);
    Client::Drawing::ExitGraffiti();
    EXPECT_TRUE(part->GetComponentsInChildren<MeshCollider>().empty())
        << "the collider goes with the painting";
}

TEST_F(PageBridgeTest, APaintingRefusedBeforeTheSkeletonCameDoesNotStartWhenPartsAreSetLater) {
    const Json options = {{"address", server_.url()}, {"skeleton", Address("mesh_boy_001_skeleton.bundle")}};
    const Json hair = Hair();
    // The two calls are sent without a wait between them, so the painting is asked for while the
    // skeleton is still on its way. Its refusal therefore comes before the event that the avatar
    // is ready.
    page_.Call("Initialized", options.dump());
    page_.Call("ElementGraffiti", hair.dump());
    EXPECT_THAT(Until("INITIALIZED_COMPLATED_EVENT"),
                ElementsAre(HasSubstr("Initialized the graffiti fail"), "INITIALIZED_COMPLATED_EVENT"));
    // Setting parts is also a step of entering a painting. If the refused entry were still
    // remembered, this is where it would go on.
    page_.Call("SetElementData", Json::array({hair}).dump());
    Until("SET_ELEMENT_DATA_COMPLATED");
    Step(5);
    EXPECT_EQ(Paint::DrawingInstance::instance().drawing, nullptr) << "no painting was asked for since";
}

TEST_F(PageBridgeTest, PickedFilesAreReadOrDownloadedAndWhatIsNoPictureChangesNothing) {
    PaintHair();
    const std::string picture = folder_.path() + "/green picture.png";
    std::ofstream(picture, std::ios::binary)
        << engine::desktop::EncodePng(engine::Image(2, 2, {0, 255, 0, 255}));
    std::ofstream(folder_.path() + "/notes.png") << "no picture at all";

    // This call makes the next picture that is opened go into the layer; without it a file would
    // only be read.
    page_.Call("ImportGraffitiTexture", nullptr);
    page_.Call("OpenFileCallback", "file://" + folder_.path() + "/notes.png");
    page_.Call("OpenFileCallback", "file://" + folder_.path() + "/missing.png");
    page_.Call("ImportGraffitiTexture", nullptr);
    page_.Call("OpenFileCallback", "file://" + folder_.path() + "/green%20picture.png");
    const auto events = Until("IMPORT_GRAFFITI_TEXTURE_COMPLETED");
    ASSERT_EQ(events.size(), 5u);
    // "no picture at all" is 17 bytes: the file is read and reported first, and fails only when it
    // is decoded.
    EXPECT_EQ(events[0], R"(OPEN_FILE_COMPLATED {"bytes":17})");
    EXPECT_EQ(events[1], "ERROR_MESSAGE_NOTICE the file is not a picture that can be read");
    EXPECT_THAT(events[2], HasSubstr("ERROR_MESSAGE_NOTICE load file fail:"));
    EXPECT_THAT(events[3], HasSubstr("OPEN_FILE_COMPLATED"));
    const auto texture = Client::Avatar::GetElementComponent(5)->GetElementTexture();
    // The 2 x 2 picture is stretched over the 8 x 8 layer, which gives 64 green texels.
    EXPECT_EQ(std::ranges::count(texture->image().pixels, engine::Pixel{0, 255, 0, 255}), 64)
        << "the whole layer";

    // Any other address is downloaded; one that cannot be is told to the page, and the import still waits.
    Serve("blue.png", engine::desktop::EncodePng(engine::Image(2, 2, {0, 0, 255, 255})));
    page_.Call("ImportGraffitiTexture", nullptr);
    page_.Call("OpenFileCallback", Address("nowhere.png"));
    EXPECT_THAT(Until("ERROR_MESSAGE_NOTICE load file fail:"),
                ElementsAre(HasSubstr("ERROR_MESSAGE_NOTICE load file fail:")));
    // The import is not asked for again: the failed download above left the request standing, and
    // this picture fulfils it.
    page_.Call("OpenFileCallback", Address("blue.png"));
    const auto downloaded = Until("IMPORT_GRAFFITI_TEXTURE_COMPLETED");
    ASSERT_EQ(downloaded.size(), 2u);
    EXPECT_THAT(downloaded[0], HasSubstr("OPEN_FILE_COMPLATED"));
    const auto blue = Client::Avatar::GetElementComponent(5)->GetElementTexture();
    EXPECT_EQ(std::ranges::count(blue->image().pixels, engine::Pixel{0, 0, 255, 255}), 64);

    // A download is held to the most that a file of this machine may be.
    Serve("huge.png", "");
    // The empty file is grown to one byte past the bound on disk, so the test needs no such amount
    // of memory.
    std::filesystem::resize_file(folder_.path() + "/server/assets/android/huge.png", kMostFileBytes + 1);
    page_.Call("OpenFileCallback", Address("huge.png"));
    EXPECT_THAT(Until("ERROR_MESSAGE_NOTICE load file fail:"),
                ElementsAre(HasSubstr("larger than " + std::to_string(kMostFileBytes))));
    // And so is a file of this machine, which names the bound as the download does.
    std::filesystem::resize_file(picture, kMostFileBytes + 1);
    page_.Call("OpenFileCallback", "file://" + folder_.path() + "/green%20picture.png");
    EXPECT_THAT(Until("ERROR_MESSAGE_NOTICE load file fail:"),
                ElementsAre(AllOf(HasSubstr("larger than"), HasSubstr(std::to_string(kMostFileBytes)))));
    // A device is refused before it is read, where /dev/zero was read up to the bound.
    page_.Call("OpenFileCallback", "file:///dev/zero");
    EXPECT_THAT(Until("ERROR_MESSAGE_NOTICE load file fail:"),
                ElementsAre(AllOf(HasSubstr("load file fail:"), HasSubstr("not a regular file"))));
}

TEST_F(PageBridgeTest, AFileAddressWithABrokenEscapeIsRefusedAndNoOtherFileIsReadForIt) {
    // The file that a lenient reading of each escape below would take for "%01".
    std::ofstream(folder_.path() + "/a\x01.png") << "another file";
    // A reading in the manner of strtol skips a space, takes a plus sign and stops at the first
    // character that is no digit. It would make 1 of "1g", "+1" and " 1" and open the file written
    // above. The last two escapes run into the ".png" behind them.
    for (const std::string escape : {"%1g", "%+1", "% 1", "%", "%0"}) {
        page_.Call("OpenFileCallback", "file://" + folder_.path() + "/a" + escape + ".png");
        EXPECT_THAT(Until("ERROR_MESSAGE_NOTICE"),
                    ElementsAre(AllOf(HasSubstr("load file fail:"), HasSubstr("broken escape"))))
            << escape;
    }
    page_.Call("OpenFileCallback", "file://" + folder_.path() + "/a%01.png");
    // The well-formed escape opens that very file, whose text is 12 bytes long. This shows that it
    // was there to be read by mistake.
    EXPECT_THAT(Until("OPEN_FILE_COMPLATED"), ElementsAre(R"(OPEN_FILE_COMPLATED {"bytes":12})"));
}

// A part's picture was taken up to the HTTP client's gibibyte, and held whole in memory, before its decoder
// looked at it.
TEST_F(PageBridgeTest, APictureLargerThanAnyTheEditorDecodesIsRefusedBeforeItComes) {
    Serve("huge.png", "");
    std::filesystem::resize_file(folder_.path() + "/server/assets/android/huge.png",
                                 Avatar::AvatarAssets::kLargestPicture + 1);
    // The loader is called directly, without the page or an avatar, so the failure is read from
    // the result itself and not from a notice.
    const auto texture = Avatar::AvatarAssets::LoadTexture(Address("huge.png"));
    ASSERT_TRUE(PumpUntil([&] { return texture->CheckCompleted(); }));
    ASSERT_TRUE(texture->exception());
    EXPECT_EQ(
        FailureOf(texture->exception()),
        "the answer is larger than " + std::to_string(Avatar::AvatarAssets::kLargestPicture) + " bytes");
    EXPECT_EQ(texture->result(), nullptr);
}

TEST_F(PageBridgeTest, ADraftThatIsNoDraftIsRefusedWithoutAnything) {
    Initialize();
    Paint::BinaryWriter writer;
    Paint::SavedPainting::WriteHead(writer, 5, Hair().dump());
    // No layer follows the count, so the refusal has to come from the number itself, before a
    // layer is read.
    writer.Write(std::uint8_t{6});  // one layer more than a painting holds
    // The file is called .png but holds a draft; what decides how it is read is the publish_status
    // of 2 in the record.
    Serve("six.png", std::string(writer.bytes().begin(), writer.bytes().end()));
    Json draft = Hair();
    draft["texture"] = Address("six.png");
    draft["publish_status"] = 2;
    page_.Call("ElementGraffiti", draft.dump());
    const auto events = Until("ERROR_MESSAGE_NOTICE Initialized the graffiti fail");
    // The last event is taken because others may have arrived before the refusal.
    EXPECT_THAT(events.back(), HasSubstr("6 layers, more than 5"));
    EXPECT_EQ(Paint::DrawingInstance::instance().drawing, nullptr);
    EXPECT_EQ(Client::Avatar::GetElementComponent(5), nullptr) << "not even the part was set";
}

TEST_F(PageBridgeTest, PartsAreSetOnASlotThatHasTheNumberOfTheirList) {
    Initialize();
    page_.Call("SetElementData", Json::array({Hair()}).dump());
    Until("SET_ELEMENT_DATA_COMPLATED");
    // Each list of parts has a task of its own, named by a number; so is a slot that has no name.
    std::uint64_t last = 0;
    std::istringstream lines(log_.text());
    constexpr std::string_view kCreated = "[CREATE RUNNABLE] ";
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(kCreated);
        const std::string key = at == std::string::npos ? "" : line.substr(at + kCreated.size());
        // Tasks with other names are logged too, so only keys made of digits count. The log is in
        // order, which leaves the number of the latest list.
        if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos) last = std::stoull(key);
    }
    ASSERT_NE(last, 0u);
    // Each empty list uses up one number. From 7, for instance, thirteen lists bring it to 20, and
    // the next list is number 21.
    for (; last < 20; ++last) {  // up to the slots without a name
        page_.Call("SetElementData", "[]");
        Until("SET_ELEMENT_DATA_COMPLATED");
    }
    Json part = Hair();
    // The list's task and the task of the slot now have the same number. The event awaited below
    // comes only if the two are kept apart and neither holds up the other.
    part["element"] = last < 40000 ? static_cast<int>(last + 1) : 41;  // the next list's number, if a slot's
    page_.Call("SetElementData", Json::array({part}).dump());
    Until("SET_ELEMENT_DATA_COMPLATED");
}

TEST_F(PageBridgeTest, ADraftReopenedWhileNoSkeletonIsInPlaceIsRefusedWithANotice) {
    // There is no file at this address, so the start completes without a skeleton.
    const Json options = {{"address", server_.url()}, {"skeleton", Address("nobody_skeleton.bundle")}};
    page_.Call("Initialized", options.dump());
    Until("INITIALIZED_COMPLATED_EVENT");  // with no skeleton, as while one picked anew loads
    expected_exceptions_ = 1;              // the skeleton's step, which fails by throwing
    Paint::BinaryWriter writer;
    Paint::SavedPainting::WriteHead(writer, 5, Hair().dump());
    // No layers at all is a valid draft, so the refusal can only be about the skeleton.
    writer.Write(std::uint8_t{0});
    Serve("draft.png", std::string(writer.bytes().begin(), writer.bytes().end()));
    Json draft = Hair();
    draft["texture"] = Address("draft.png");
    draft["publish_status"] = 2;
    page_.Call("ElementGraffiti", draft.dump());
    EXPECT_THAT(Until("ERROR_MESSAGE_NOTICE Initialized the graffiti fail"),
                Contains(HasSubstr("the avatar is not instance skeleton data")));
    Step(5);
    EXPECT_EQ(Paint::DrawingInstance::instance().drawing, nullptr);
}

// A damaged draft is refused before anything of it is shown, and leaves the editor as able to open the next.
TEST_F(PageBridgeTest, ADamagedDraftIsRefusedInWordsAndTheNextOneOpens) {
    Initialize();
    Paint::BinaryWriter writer;
    Paint::SavedPainting::WriteHead(writer, 5, Hair().dump());
    writer.Write(std::uint8_t{1});
    // One whole 8 x 8 layer follows the count of 1, so these bytes form a draft that opens. The
    // damaged ones are made from them or stand beside them.
    std::make_shared<Paint::DrawingData>(8, 8, "layer_0")->Write(writer);
    const std::string whole(writer.bytes().begin(), writer.bytes().end());
    struct Draft {
        std::string file, bytes, heard;
    };
    // An empty "heard" marks the draft that must open. It comes last, so that it also shows the
    // two refusals before it to have left nothing in the way.
    const std::vector<Draft> drafts = {
        {"cut.png", whole.substr(0, whole.size() - 3), "the saved layer \"layer_0\" is missing 3 bytes"},
        {"picture.png", engine::desktop::EncodePng(engine::Image(8, 8)), "bytes too soon"},
        {"whole.png", whole, ""}};
    for (const Draft& draft : drafts) {
        Serve(draft.file, draft.bytes);
        Json record = Hair();
        record["texture"] = Address(draft.file);
        record["publish_status"] = 2;
        page_.Call("ElementGraffiti", record.dump());
        if (draft.heard.empty()) {
            EXPECT_THAT(Until("IMPORT_GRAFFITI_DATA_COMPLETED"),
                        Contains("GRAFFITI_INITIALIZED_COMPLETED Hair"));
            EXPECT_NE(Paint::DrawingInstance::instance().drawing, nullptr);
        } else {
            EXPECT_THAT(
                Until("ERROR_MESSAGE_NOTICE"),
                ElementsAre(AllOf(HasSubstr("Initialized the graffiti fail:"), HasSubstr(draft.heard))))
                << draft.file;
            // Checked after each damaged draft, since one that was partly shown would leave a
            // drawing behind.
            EXPECT_EQ(Paint::DrawingInstance::instance().drawing, nullptr) << draft.file;
        }
    }
}

TEST_F(PageBridgeTest, APagesNumbersBeyondWhatALayerTakesPaintItWholeOrAreRefused) {
    PaintHair();
    TakeRed();
    // NaN cannot come in a page's line, only in a call made by the program.
    struct Width {
        Json width;
        long red;
    };
    // Widths past the layer's size paint it whole, 8 x 8 = 64 texels; zero, negative ones and NaN
    // paint nothing. The last is an ordinary width of 4 with its 12 texels, which shows that the
    // brush still works after the others.
    const std::vector<Width> widths = {{1e300, 64}, {1e10, 64},        {-1e300, 0}, {-4, 0},
                                       {0, 0},      {std::nan(""), 0}, {4, 12}};
    for (const Width& c : widths) {
        // The bridge is called directly and has done its work on return, so there is nothing to
        // wait for, unlike with a page's line.
        bridge_->Call("SetPaintbrushWidth", c.width);
        Stroke();
        EXPECT_EQ(Reds(), c.red) << c.width.dump();
        // Undone after each width, so that the next count begins from a clean layer. For a width
        // that painted nothing this must leave the layer as it was.
        bridge_->Call("Undo", 0);
        EXPECT_EQ(Reds(), 0) << c.width.dump();
    }

    // Brings back the last stroke, the one of width 4, as something that a wrong resize would
    // visibly change.
    bridge_->Call("Undo", 1);
    ASSERT_EQ(Reds(), 12);
    const std::size_t steps = Paint::DrawingRecord::caches().size();
    for (const double size : {1e300, -1e300, 1e10, std::nan("")}) {
        bridge_->Call("SetLayerSize", size);
        EXPECT_EQ(Reds(), 12) << size;
        // A refusal must come before a step is opened or must close it again, or the next stroke
        // would be recorded into the same step.
        EXPECT_FALSE(Paint::DrawingRecord::recording()) << "no step was left open by " << size;
    }
    EXPECT_EQ(Paint::DrawingRecord::caches().size(), steps);
    // A scale of 1 changes no texel and is still recorded, so the number of steps tells an
    // accepted size from a refused one.
    bridge_->Call("SetLayerSize", 1);
    EXPECT_EQ(Reds(), 12);
    EXPECT_EQ(Paint::DrawingRecord::caches().size(), steps + 1) << "a resize is a step";
    // The notices show that a size is first held to the range of a float: 1e300 becomes
    // 3.40282e+38. 1e10 fits a float and is refused for the layer's sake, and NaN comes through as
    // it is. Its notice is the last of the four, so waiting for it collects the rest.
    const auto notices =
        Until("ERROR_MESSAGE_NOTICE the layer layer_0 of 8 x 8 texels cannot be scaled by nan");
    EXPECT_THAT(notices, ElementsAre(HasSubstr("cannot be scaled by 3.40282e+38"),
                                     HasSubstr("cannot be scaled by -3.40282e+38"),
                                     HasSubstr("cannot be scaled by 1e+10"), HasSubstr("by nan")));
}

}  // namespace
}  // namespace Tavrin::Bridge
