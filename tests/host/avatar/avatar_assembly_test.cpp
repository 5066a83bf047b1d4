/*
 * Runs the avatar editor against a local HTTP server and judges it mainly by the events it
 * announces. The fixture writes bundles and pictures under the server's data folder, and a
 * listener for each event name it registers stores the announcements as lines in one list. A test
 * calls Start, which waits for the skeleton, then requests parts, pumps frames until the closing
 * event is stored and compares the list. Await is satisfied by lines already stored, so the list
 * has to be emptied with Taken before the same event is awaited again. The publishing tests add a
 * camera and an off-screen window.
 */
#include <gmock/gmock.h>
#include <httplib.h>

#include <fstream>

#include "engine/desktop/image_codec.h"
#include "engine/desktop/platform.h"
#include "engine/io/device.h"
#include "engine/scene/camera.h"
#include "engine/scene/components.h"
#include "host/avatar/client_avatar.h"
#include "host/avatar/event_names.h"
#include "host/avatar/paint/binary_stream.h"
#include "host/avatar/paint/saved_painting.h"
#include "host/boot/bundle_refrence.h"
#include "host/core/client_events.h"
#include "host/core/client_file.h"
#include "localserver/server.h"
#include "tests/host/avatar/avatar_world.h"
#include "tests/support/temp_folder.h"

namespace Tavrin::Avatar {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The tests rely on both branches of this tree: a combined avatar is hung under "mesh", and
// "root/head" is the bone that Start maps to the hair slot.
constexpr const char* kSkeleton = R"({"children": [
    {"name": "mesh"},
    {"name": "root", "children": [{"name": "head"}]}]})";
// Hair and body share this one model text, so tests tell the parts apart by slot, parent and
// texture colour, not by shape.
constexpr const char* kPart = R"({"SkinnedMeshRenderer": {"mesh": {"shapes": [{"shape": "box"}]}}})";

/// An avatar on a skeleton served by the local server, with every event of the editor written down.
class AvatarAssemblyTest : public test::AvatarWorld {
protected:
    // The content is in place before a test body runs, because the editor fetches it by address.
    // The hair picture is red and the body picture blue, so the pixel at (0, 0) tells which
    // texture a part wears. "broken.bundle" is a package whose model text does not parse, which is
    // a different failure from a bundle that is not there.
    AvatarAssemblyTest() {
        engine::RegisterSceneComponents();
        Serve("mesh_boy_001_skeleton.bundle", kSkeleton);
        Serve("hair.bundle", kPart);
        Serve("body.bundle", kPart);
        Serve("broken.bundle", "{ this is no model");
        engine::Image red(4, 4, {255, 0, 0, 255});
        Serve("hair.png", engine::desktop::EncodePng(red));
        Serve("body.png", engine::desktop::EncodePng(engine::Image(2, 2, {0, 0, 255, 255})));
        Serve("notes.png", "these are no picture");
        for (const char* name :
             {EventNames::INITIALIZED_COMPLATED_EVENT, EventNames::SET_ELEMENT_DATA_COMPLATED,
              EventNames::ERROR_MESSAGE_NOTICE, EventNames::CLEAR_ELMENT_DATA_COMPLATED,
              EventNames::COMBINE_AVATAR_COMPLATED, EventNames::EXPORT_AVATAR_CONFIG_COMPLATED,
              EventNames::IMPORT_CONFIG_COMPLATED, EventNames::UPLOAD_ELEMENT_ASSET_COMPLATED}) {
            Client::Events::Register(name, [this, name](Value data) {
                // A space is put in only for a string or an int, so clearing slot 5 is stored as
                // "CLEAR_ELMENT_DATA_COMPLATED 5", while an event without data is stored as its
                // bare name. Tests that compare whole lines depend on this form.
                events_.push_back(name + std::string(data.Is<std::string>() || data.Is<int>() ? " " : "") +
                                  (data.Is<int>() ? std::to_string(data.As<int>()) : data.ToText()));
            });
        }
    }

    /// A ".bundle" is made a package of the model that `bytes` describes; the rest is served as it is.
    void Serve(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(folder_.path() + "/server/assets/android");
        // The stream is a temporary, so the file is flushed and closed when the statement ends,
        // before a request can ask for it. The folder has to exist first, because an ofstream
        // creates no folders and reports the failed open only through its state.
        std::ofstream(folder_.path() + "/server/assets/android/" + name, std::ios::binary)
            << (name.ends_with(".bundle") ? test::ModelBundle(folder_, name, bytes) : bytes);
    }
    std::string Address(const std::string& name, const std::string& folder = "android") const {
        return server_.url() + "assets/" + folder + "/" + name;
    }

    /// Starts the boy skeleton and waits until it is announced.
    void Start(const std::string& skeleton = "mesh_boy_001_skeleton.bundle") {
        AvatarOptions options;
        options.address = server_.url();
        options.skeleton = Address(skeleton);
        // Position 5 is the hair slot and leads to a bone the skeleton has. Position 12 is the
        // coat slot and leads to a path it lacks, which gives the tests a part that loads but
        // finds no place. The body slot, 11, has no entry and hangs on the avatar's own object.
        options.config = R"([{"location_path": "root/head", "position_type": 5},
                             {"location_path": "root/nowhere", "position_type": 12}])";
        options.userId = "4";
        options.pid = 1;
        Client::Avatar::Initialized(options);
        // The announcement also comes when the skeleton could not be loaded, so Start returns in
        // both cases and a test has to look at the stored notices to tell them apart.
        Await(EventNames::INITIALIZED_COMPLATED_EVENT);
    }

    // An empty name gives an empty address instead of one that ends at the folder, so a record can
    // be made unusable on purpose. Status 1 suits a plain picture; the draft test overwrites it
    // with 2.
    std::shared_ptr<ElementData> Part(Element element, const std::string& model, const std::string& texture) {
        auto data = std::make_shared<ElementData>();
        data->element = element;
        // Models are addressed under "player4" although Serve writes them under "android". Tests
        // that expect a model to arrive therefore also rely on the folder being mapped on the way.
        data->model = model.empty() ? std::string() : Address(model, "player4");
        data->texture = texture.empty() ? std::string() : Address(texture);
        data->model_name = "mesh_boy_001_skeleton";
        data->publish_status = 1;
        return data;
    }

    // Matches by prefix, so whatever text follows the event's name is accepted. The fatal
    // assertion leaves only this helper; the calling test goes on with its next line.
    void Await(const std::string& event) {
        ASSERT_TRUE(PumpUntil([&] {
            return std::ranges::any_of(events_,
                                       [&](const std::string& seen) { return seen.starts_with(event); });
        })) << event;
    }
    // Hands over the stored lines and leaves the list empty in one step, so each call sees only
    // what was announced since the one before.
    std::vector<std::string> Taken() { return std::exchange(events_, {}); }

    // Declared first because the device and the server build their folders from its path, and so
    // destroyed after both. Their separate subfolders keep the client's file store apart from the
    // served content.
    test::TempFolder folder_;
    engine::io::Device device_{{.data_dir = folder_.path() + "/device"}};
    localserver::Server server_{localserver::Settings{.data_dir = folder_.path() + "/server"}};
    std::vector<std::string> events_;
};

TEST_F(AvatarAssemblyTest, PartsHangOnTheirBonesWithTheirOwnTextures) {
    Start();
    EXPECT_THAT(Taken(), ElementsAre(EventNames::INITIALIZED_COMPLATED_EVENT));
    auto& avatar = *AvatarInstance::instance().avatar;
    EXPECT_EQ(avatar.groupName, "mesh_boy_001_skeleton");

    // Only two of the five records are placed: the first has no slot, the second Hair record finds
    // its slot taken, and the coat has no model. That leaves the hair and the body, hence the two
    // components expected below.
    const std::vector list = {
        Part(Element::None, "hair.bundle", "hair.png"), Part(Element::Hair, "hair.bundle", "hair.png"),
        Part(Element::Body, "body.bundle", "body.png"), Part(Element::Hair, "body.bundle", "body.png"),
        Part(Element::Coat, "", "body.png")};
    Client::Avatar::SetElementData(&list);
    Await(EventNames::SET_ELEMENT_DATA_COMPLATED);
    EXPECT_THAT(Taken(), ElementsAre(EventNames::SET_ELEMENT_DATA_COMPLATED));
    EXPECT_EQ(LogCount("element texture or model is null"), 1);

    ASSERT_EQ(avatar.components().size(), 2u);
    // Components are asked for by slot number: 5 is the hair and 11 the body.
    const auto hair = Client::Avatar::GetElementComponent(5);
    ASSERT_TRUE(hair && hair->gameObject);
    EXPECT_EQ(hair->gameObject->parent()->name(), "head") << "the mapped bone";
    EXPECT_EQ(Client::Avatar::GetElementComponent(11)->gameObject->parent(), avatar.gameObject) << "unmapped";
    EXPECT_EQ(hair->GetElementTexture()->image().at(0, 0), (engine::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(Client::Avatar::GetElementData(5), list[1]) << "the first record of a slot wins";
    // Answers -1 for a bundle that is not tracked, so "no longer tracked" can be told from a count
    // of 0.
    const auto tracked = [](const std::string& name) {
        const auto& bundles = Resource::RefrenceManager::instance().bundles;
        const auto found = std::ranges::find(bundles, name, &Resource::BundleRefrence::name_);
        return found == bundles.end() ? -1 : (*found)->refCount;
    };
    EXPECT_EQ(tracked("hair.bundle"), 1) << "counted while its part lives";
    EXPECT_TRUE(Client::File::Exists("hair.bundle")) << "kept in the file store";

    // The same model again changes only the texture.
    const engine::Ref<engine::Object> part = hair->gameObject;
    const std::vector again = {Part(Element::Hair, "hair.bundle", "body.png")};
    Client::Avatar::SetElementData(&again);
    Await(EventNames::SET_ELEMENT_DATA_COMPLATED);
    EXPECT_EQ(hair->gameObject, part);
    EXPECT_EQ(hair->GetElementTexture()->image().at(0, 0), (engine::Pixel{0, 0, 255, 255}));

    // Default slots stay; the rest clear with their slot number.
    Taken();
    Client::Avatar::ClearElement(11);
    Client::Avatar::ClearElement(5);
    EXPECT_THAT(Taken(), ElementsAre("CLEAR_ELMENT_DATA_COMPLATED 5"));
    EXPECT_FALSE(part) << "the part object is gone";
    // The load's task lets go of its result once it leaves the registry.
    EXPECT_TRUE(PumpUntil([&] { return tracked("hair.bundle") == -1; })) << "released into the timed cache";
    // Slot 0 stands for the whole avatar: the default slots go too, and no clear event is raised.
    Client::Avatar::ClearElement(0);
    EXPECT_TRUE(avatar.components().empty());
    EXPECT_TRUE(Taken().empty());
}

TEST_F(AvatarAssemblyTest, FailedLoadsAreNoticedAndClearTheirSlotsButDefaultOnes) {
    Start();
    Taken();
    // Each record fails at a different step: the hair's model does not parse, the body's model is
    // not on the server, the coat loads but its bone path does not exist, and the beard has its
    // model but not its texture.
    const std::vector list = {
        Part(Element::Hair, "broken.bundle", "hair.png"), Part(Element::Body, "missing.bundle", "body.png"),
        Part(Element::Coat, "body.bundle", "body.png"), Part(Element::Beard, "body.bundle", "gone.png")};
    Client::Avatar::SetElementData(&list);
    Await(EventNames::SET_ELEMENT_DATA_COMPLATED);
    const auto events = Taken();
    // Comparing with the bare name counts only notices that carry no text. The two notices with a
    // text, for the coat and the beard, are matched separately below.
    EXPECT_EQ(std::ranges::count(events, std::string(EventNames::ERROR_MESSAGE_NOTICE)), 2)
        << "the model that is none and the one that is missing";
    EXPECT_THAT(events, testing::Contains("ERROR_MESSAGE_NOTICE Not find the element point"));
    EXPECT_THAT(events,
                testing::Contains("ERROR_MESSAGE_NOTICE Not find the asset:" + Address("gone.png") + "6"));
    EXPECT_THAT(events, testing::Contains("CLEAR_ELMENT_DATA_COMPLATED 5"));
    EXPECT_THAT(events, testing::Contains("CLEAR_ELMENT_DATA_COMPLATED 12"));
    EXPECT_THAT(events, testing::Contains("CLEAR_ELMENT_DATA_COMPLATED 6"));
    auto& avatar = *AvatarInstance::instance().avatar;
    ASSERT_EQ(avatar.components().size(), 1u) << "the body is a default slot";
    EXPECT_EQ(avatar.components()[0].first, Element::Body);
    EXPECT_EQ(avatar.gameObject->Find("root/head")->child_count(), 0) << "the unplaced coat was destroyed";
}

TEST_F(AvatarAssemblyTest, ADraftLooksForThePartBeneathBeforeItReadsItsLayers) {
    Start();
    Paint::BinaryWriter writer;
    // The file's head names slot 5 and the record of the part that was painted on, whose texture
    // is not served. The bytes end right after the layer count, so a reader that went on to the
    // layers first would run out of data instead of reporting "gone.png".
    Paint::SavedPainting::WriteHead(writer, 5, ToJsonText(*Part(Element::Hair, "hair.bundle", "gone.png")));
    writer.Write(std::uint8_t{1});  // one layer, cut off before its pixels
    Serve("draft.bin", std::string(writer.bytes().begin(), writer.bytes().end()));
    auto draft = Part(Element::Hair, "hair.bundle", "draft.bin");
    // Status 2 has the texture address read as a saved painting, not as a picture.
    draft->publish_status = 2;
    Taken();
    const std::vector list = {draft};
    Client::Avatar::SetElementData(&list);
    Await(EventNames::SET_ELEMENT_DATA_COMPLATED);
    // The address is the one from the record inside the head, not that of the draft itself. The
    // closing 4 is part of the notice's text and not the slot, which is 5 here.
    EXPECT_THAT(Taken(),
                testing::Contains("ERROR_MESSAGE_NOTICE Not find the asset:" + Address("gone.png") + "4"));
}

TEST_F(AvatarAssemblyTest, ASkeletonThatNeverCameIsSaidBeforeTheAvatarIsAnnounced) {
    Start("nobody.bundle");
    EXPECT_THAT(Taken(), ElementsAre("ERROR_MESSAGE_NOTICE basic skeleton not find",
                                     EventNames::INITIALIZED_COMPLATED_EVENT));
    // After Initialized, a missing skeleton makes these two calls throw. With no avatar at all,
    // GetElementData raises a notice and returns null instead.
    EXPECT_THROW(Client::Avatar::GetElementComponent(5), std::runtime_error);
    const std::vector list = {Part(Element::Hair, "hair.bundle", "hair.png")};
    EXPECT_THROW(Client::Avatar::SetElementData(&list), std::runtime_error);
    // The two EXPECT_THROW lines catch their own exceptions, so the number is 1 and not 3.
    expected_exceptions_ = 1;  // the skeleton's step, which fails by throwing
}

TEST_F(AvatarAssemblyTest, AModelThatArrivesAfterItsSlotWasClearedIsDropped) {
    Start();
    const std::vector list = {Part(Element::Hair, "hair.bundle", "hair.png")};
    Client::Avatar::SetElementData(&list);
    // One step between the request and the clear lets the slot be emptied while the load is under
    // way. The five steps after the closing event give late work the time to show itself.
    Step();
    Client::Avatar::ClearElement(0);
    Await(EventNames::SET_ELEMENT_DATA_COMPLATED);
    Step(5);
    auto& avatar = *AvatarInstance::instance().avatar;
    EXPECT_TRUE(avatar.components().empty());
    EXPECT_EQ(avatar.gameObject->Find("root/head")->child_count(), 0);
    // A dropped model could also linger as a root object named after its bundle, which neither the
    // component list nor the bone would reveal, so the roots of the world are searched as well.
    int loose = 0;
    for (int i = 0; i < world_.root_count(); ++i) loose += world_.root(i).name() == "hair" ? 1 : 0;
    EXPECT_EQ(loose, 0) << "the loaded instance was destroyed";
}

TEST_F(AvatarAssemblyTest, RequestsBeforeAnAvatarOnlyRaiseTheNotice) {
    // Four calls are made but three notices expected, so one of them returns without a word.
    Client::Avatar::ClearElement(5);
    EXPECT_EQ(Client::Avatar::GetElementData(5), nullptr);
    EXPECT_FALSE(Client::Avatar::EnsureInitializedAvatarBuilded());
    Client::Avatar::PlayFaceAction({{0, 1.0f}});
    EXPECT_THAT(Taken(), ElementsAre("ERROR_MESSAGE_NOTICE Please Initialized the avatar",
                                     "ERROR_MESSAGE_NOTICE Please Initialized the avatar",
                                     "ERROR_MESSAGE_NOTICE Please Initialized the avatar"));
}

/// With a window off screen, for the pictures that exports and uploads take.
class AvatarPublishingTest : public AvatarAssemblyTest {
protected:
    // The base fixture and platform_ are complete before this body runs, so the scene components
    // are registered and the window exists when the camera is created.
    AvatarPublishingTest() { engine::Object::Create("camera").AddComponent<engine::Camera>(); }
    engine::desktop::Platform platform_{{.width = 320, .height = 240, .off_screen = true}};
};

TEST_F(AvatarPublishingTest, PickedPicturesAreUploadedAndWhatIsNoPictureIsRefused) {
    Start();
    const std::vector list = {Part(Element::Hair, "hair.bundle", "hair.png")};
    Client::Avatar::SetElementData(&list);
    Await(EventNames::SET_ELEMENT_DATA_COMPLATED);
    Taken();

    // UploadAsset only opens the request. The picture's bytes follow as the data of an
    // OPEN_FILE_COMPLATED event, which the test raises itself.
    Client::Avatar::UploadAsset(5);
    Client::Events::Notify(EventNames::OPEN_FILE_COMPLATED, std::string("these are no picture"));
    Step(3);
    const auto refused = Taken();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_THAT(refused[0], HasSubstr("ERROR_MESSAGE_NOTICE load file fail:not a PNG or JPEG picture"));

    const std::string picture = engine::desktop::EncodePng(engine::Image(3, 3, {0, 255, 0, 255}));
    Client::Avatar::UploadAsset(5);
    Client::Events::Notify(EventNames::OPEN_FILE_COMPLATED, picture);
    // The first answer used up the request, so this second one must cause neither an upload nor a
    // notice; the single stored event below proves it.
    Client::Events::Notify(EventNames::OPEN_FILE_COMPLATED, std::string("heard by nobody"));
    Await(EventNames::UPLOAD_ELEMENT_ASSET_COMPLATED);
    const auto uploaded = Taken();
    ASSERT_EQ(uploaded.size(), 1u);
    // The record is the JSON text after the first space, so spaces inside the JSON are kept.
    const auto record = FromJsonText<ElementData>(uploaded[0].substr(uploaded[0].find(' ') + 1));
    EXPECT_EQ(record.publish_status, 3);
    EXPECT_EQ(record.model, list[0]->model);
    EXPECT_EQ(Str(record.id).size(), 36u);
    // The server's address ends in a slash, which the client's base must not have and the request
    // path must. With an address of 22 characters the client gets the first 21, and the path
    // starts at index 21, on the slash itself.
    httplib::Client client(server_.url().substr(0, server_.url().size() - 1));
    EXPECT_EQ(client.Get(Str(record.texture).substr(server_.url().size() - 1))->body, picture);
    const auto icon = client.Get(Str(record.icon).substr(server_.url().size() - 1))->body;
    EXPECT_TRUE(icon.starts_with("\x89PNG")) << "the icon is a picture of the part";
}

TEST_F(AvatarPublishingTest, AnExportedAvatarImportsBackOnlyOntoItsOwnGroup) {
    Start();
    const std::vector list = {Part(Element::Hair, "hair.bundle", "hair.png"),
                              Part(Element::Body, "body.bundle", "body.png")};
    Client::Avatar::SetElementData(&list);
    Await(EventNames::SET_ELEMENT_DATA_COMPLATED);
    Taken();

    Client::Avatar::ExportConfig("mine");
    Await(EventNames::EXPORT_AVATAR_CONFIG_COMPLATED);
    const std::string exported = Taken().back();
    const std::string text = exported.substr(exported.find(' ') + 1);
    const auto config = FromJsonText<AvatarConfig>(text);
    EXPECT_EQ(Str(config.group), "mesh_boy_001_skeleton");
    ASSERT_EQ(config.items.size(), 2u);
    EXPECT_FALSE(IsEmpty(config.icon));

    // Only the group differs from the exported config, so nothing else can cause the refusal. The
    // other two calls pass an empty text and JSON that is cut off. No frame is pumped before the
    // events are taken, so all three refusals have to be raised inside the calls.
    AvatarConfig other = config;
    other.group = "mesh_girl_001_skeleton";
    Client::Avatar::ImportConfig(ToJsonText(other));
    Client::Avatar::ImportConfig("");
    Client::Avatar::ImportConfig("{\"group\":");
    const auto refused = Taken();
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[0],
              "ERROR_MESSAGE_NOTICE Element Group is not the same current "
              "group:mesh_boy_001_skeleton target group:mesh_girl_001_skeleton");
    EXPECT_EQ(refused[1], "ERROR_MESSAGE_NOTICE the import config data is null or empty");
    EXPECT_THAT(refused[2], HasSubstr("ERROR_MESSAGE_NOTICE import avatar config fail:"));
    EXPECT_EQ(AvatarInstance::instance().avatar->components().size(), 2u) << "nothing changed";

    Client::Avatar::ImportConfig(text);
    Await(EventNames::IMPORT_CONFIG_COMPLATED);
    EXPECT_EQ(Client::Avatar::GetElementData(5)->texture, list[0]->texture);

    // The merge is announced before the call returns, while the old parts leave only once frames
    // have run. The list still holds the import's event, which is why the last entry is the one
    // examined.
    Client::Avatar::Combine();
    const auto combined = Taken();
    EXPECT_THAT(combined.back(), HasSubstr(EventNames::COMBINE_AVATAR_COMPLATED));
    auto& avatar = *AvatarInstance::instance().avatar;
    ASSERT_TRUE(avatar.skinned);
    EXPECT_EQ(avatar.skinned->object().parent()->name(), "mesh");
    Step(2);
    EXPECT_TRUE(avatar.components().empty()) << "the parts leave at the frame's end";
    // The merge has emptied slot 5, so clearing it has nothing to announce.
    Client::Avatar::ClearElement(5);
    EXPECT_TRUE(Taken().empty());
}

}  // namespace
}  // namespace Tavrin::Avatar
