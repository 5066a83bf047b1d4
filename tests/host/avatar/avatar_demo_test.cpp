/*
 * Takes the demonstration through its full cycle on a local server: a skeleton is picked, dressed
 * in the published parts and merged, then exported, or painted on and saved. The fixture points
 * the demonstration at the server and stores notices, merges and exports as lines of text. Tests
 * trigger a step on the example and pump frames until its event is stored or a shared instance,
 * such as the current drawing, changes. The last tests read the lists of parts directly, including
 * lists that have to be refused.
 */
#include <gmock/gmock.h>

#include <optional>
#include <stdexcept>

#include "engine/desktop/platform.h"
#include "engine/io/device.h"
#include "engine/scene/camera.h"
#include "engine/scene/components.h"
#include "host/avatar/camera/camera_ctrl.h"
#include "host/avatar/client_avatar.h"
#include "host/avatar/demo/avatar_example.h"
#include "host/avatar/drawing/drawing_instance.h"
#include "host/avatar/event_names.h"
#include "host/avatar/notices.h"
#include "host/avatar/paint/drawing_setting.h"
#include "host/core/client_events.h"
#include "host/core/client_tools.h"
#include "host/core/game_object_extension.h"
#include "localserver/server.h"
#include "tests/host/avatar/avatar_world.h"
#include "tests/support/temp_folder.h"

namespace Tavrin::Avatar::Demo {
namespace {

using testing::HasSubstr;

/// The demonstration driving the editor over the content the build makes, served by the local server.
class AvatarDemoTest : public test::AvatarWorld {
protected:
    // The example already exists when this body runs, since it is a member. Its address and bridge
    // only have to be set before the first frame is pumped, which happens in the tests.
    AvatarDemoTest() {
        engine::RegisterSceneComponents();
        engine::Object::Create("camera").AddComponent<engine::Camera>();
        AvatarExample::service_address = server_.url();
        example_.avatar = &test::LoggingBridge("page");
        for (const char* name : {EventNames::ERROR_MESSAGE_NOTICE, EventNames::COMBINE_AVATAR_COMPLATED,
                                 EventNames::EXPORT_AVATAR_CONFIG_COMPLATED})
            Client::Events::Register(
                name, [this, name](Value data) { events_.push_back(name + (" " + data.ToText())); });
    }
    // The address is static and would otherwise carry that of a stopped server into the next test.
    ~AvatarDemoTest() override { AvatarExample::service_address.clear(); }

    // Lines already stored count as heard, so events_ must be cleared before the same event is
    // awaited a second time. The result is returned and not asserted, which lets the calling test
    // stop itself.
    bool Heard(const std::string& event) {
        return PumpUntil([&] {
            return std::ranges::any_of(events_,
                                       [&](const std::string& seen) { return seen.starts_with(event); });
        });
    }

    test::TempFolder folder_;
    engine::io::Device device_{{.data_dir = folder_.path() + "/device"}};
    engine::desktop::Platform platform_{{.width = 320, .height = 240, .off_screen = true}};
    localserver::Server server_{localserver::Settings{.data_dir = folder_.path() + "/server"}};
    // Only a reference: the component belongs to the object created here, not to the fixture.
    AvatarExample& example_ = engine::Object::Create("example").AddComponent<AvatarExample>();
    std::vector<std::string> events_;
};

TEST_F(AvatarDemoTest, EachSkeletonIsDressedInEveryPublishedPartAndMerged) {
    const auto parts = AvatarExample::BuiltInParts();
    ASSERT_EQ(parts.size(), 11u);
    std::vector<int> slots;
    for (const auto& part : parts) slots.push_back(static_cast<int>(part->element));
    // The slots are compared in list order, not sorted. 0 is the skeleton's own record, and 41 is
    // a number without a slot name of its own.
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 13, 4, 6, 7, 2, 9, 8, 5, 41}));
    EXPECT_EQ(Str(parts.back()->name).size(), 24u);

    for (const int type : {0, 1}) {
        // Without this the second round would be satisfied at once by the merge of the first.
        events_.clear();
        example_.SelectionGirl(type);
        ASSERT_TRUE(Heard(EventNames::COMBINE_AVATAR_COMPLATED));
        for (const auto& seen : events_) EXPECT_THAT(seen, testing::Not(HasSubstr("NOTICE"))) << seen;
        auto& avatar = *AvatarInstance::instance().avatar;
        EXPECT_EQ(avatar.groupName, type == 0 ? "mesh_boy_001_skeleton" : "mesh_girl_001_skeleton");
        // The log is not emptied between the rounds, so the count adds up: 10 for the first
        // skeleton and 20 after the second, out of 11 records each time.
        EXPECT_EQ(LogCount("set element model"), 10 * (type + 1))
            << "every part but the skeleton's own record";
        ASSERT_TRUE(avatar.skinned);
        EXPECT_EQ(avatar.skinned->object().parent()->name(), "mesh");
        const auto& atlas = avatar.skinned->material().texture;
        ASSERT_TRUE(atlas);
        // Ten textures of 256 rows make at least 2560 rows; the comparison leaves room for a
        // taller atlas.
        EXPECT_GE(atlas->height(), 256 * 10) << "each part brought a texture of its own";
        ASSERT_EQ(avatar.skinned->blend_shape_count(), 1) << "the mouth opens";
        // The pair is a blend shape's index and its weight, which is read back from shape 0 below.
        Client::Avatar::PlayFaceAction({{0, 1.0f}});
        EXPECT_FLOAT_EQ(avatar.skinned->GetBlendShapeWeight(0), 1.0f);
        EXPECT_TRUE(avatar.animator) << "the skeleton plays the characters' moves";
        Client::Avatar::PlayAction("run");
    }

    events_.clear();
    example_.Publishing();
    ASSERT_TRUE(Heard(EventNames::EXPORT_AVATAR_CONFIG_COMPLATED));
    EXPECT_THAT(events_.back(), HasSubstr("\"group\":\"mesh_girl_001_skeleton\""));
}

TEST_F(AvatarDemoTest, ExportAndPaintingWaitForTheSkeleton) {
    // The calls come too early on purpose, first with no skeleton and then while one is loading.
    // The events up to the merge may hold no export, so an early request is dropped, not queued,
    // and the call after the merge has to ask again.
    example_.Publishing();
    example_.SelectionGirl(0);
    example_.Publishing();
    example_.Graffiti(1);
    Paint::DrawingInstance::Generate("", Element::Hair, std::nullopt);
    ASSERT_TRUE(Heard(EventNames::COMBINE_AVATAR_COMPLATED));
    for (const auto& seen : events_) EXPECT_THAT(seen, testing::Not(HasSubstr("EXPORT"))) << seen;
    example_.Publishing();
    EXPECT_TRUE(Heard(EventNames::EXPORT_AVATAR_CONFIG_COMPLATED));
}

TEST_F(AvatarDemoTest, APartIsPaintedWithABrushThatShowsAndSavingTurnsBackToTheWholeAvatar) {
    example_.SelectionGirl(0);
    ASSERT_TRUE(Heard(EventNames::COMBINE_AVATAR_COMPLATED));
    // A reference to the instance's own pointer, so the waits below see the drawing appear and go.
    // A copy would stay as it is now.
    const auto& drawing = Paint::DrawingInstance::instance().drawing;
    example_.Graffiti(1);
    ASSERT_TRUE(PumpUntil([&] { return drawing != nullptr; }));
    EXPECT_GT(Paint::DrawingSetting::instance().paintWidth, 4) << "wider than the editor's own default";
    const auto& camera = CameraCtrl::instance().windowsCamera;
    ASSERT_TRUE(camera);
    const engine::Ref<engine::Object> skeleton = AvatarInstance::instance().avatar->gameObject;
    EXPECT_EQ(camera->target, drawing->gameObject());
    const auto distance = [&] {
        return glm::length(engine::Camera::Main()->object().position() -
                           GameObjectExtension::GetBoundingBox(skeleton).centre());
    };
    // How much of the scene the camera takes in, at the avatar: half the height of its view there.
    const auto view = [&] {
        // Half the visible height is the distance times the tangent of half the angle: at distance
        // 2 and 60 degrees that is about 1.15. Using both values notices a wider view whether the
        // camera moved back or opened its angle.
        return distance() * std::tan(glm::radians(engine::Camera::Main()->field_of_view) / 2);
    };
    const float on_the_part = view();

    // A draft that cannot be stored leaves the painting open, waiting to be saved.
    const std::string service = AvatarSetting::address;
    // No service answers here, so the save fails. The real address is put back before the next
    // save, which has to succeed.
    AvatarSetting::address = "http://127.0.0.1:1/";
    example_.Save();
    ASSERT_TRUE(PumpUntil([&] { return drawing->changed == Paint::Changed::WaitSave; }));
    EXPECT_NE(drawing, nullptr) << "still painting";
    AvatarSetting::address = service;

    example_.Save();
    ASSERT_TRUE(PumpUntil([&] { return drawing == nullptr; }));
    EXPECT_EQ(camera->target, skeleton);
    EXPECT_GT(view(), on_the_part) << "the whole avatar in view again";
    EXPECT_EQ(CameraCtrl::instance().state(), ControllerState::Move) << "and the camera free to move";

    // Painting and saving again frames the avatar as the first time, not from ever further away.
    const float away = distance();
    example_.Graffiti(1);
    ASSERT_TRUE(PumpUntil([&] { return drawing != nullptr; }));
    example_.Save();
    ASSERT_TRUE(PumpUntil([&] { return drawing == nullptr; }));
    // The tolerance grows with the distance: at 3 units the second framing may differ by 0.03.
    EXPECT_NEAR(distance(), away, away * 0.01f);
}

TEST_F(AvatarDemoTest, ASkeletonPickedWhileTheLastIsDressedTakesOver) {
    example_.SelectionGirl(0);
    // The first part being set places the second pick in the middle of the dressing. No event list
    // is cleared here, so the first merge heard must already be that of the second skeleton.
    ASSERT_TRUE(PumpUntil([&] { return LogCount("set element model") > 0; }));
    example_.SelectionGirl(1);
    ASSERT_TRUE(Heard(EventNames::COMBINE_AVATAR_COMPLATED));
    EXPECT_EQ(AvatarInstance::instance().avatar->groupName, "mesh_girl_001_skeleton");
    EXPECT_TRUE(AvatarInstance::instance().avatar->skinned);
}

TEST_F(AvatarDemoTest, APartWhoseSlotNoIntHoldsIsRefusedByTheDemoAndByTheServer) {
    AvatarSetting::address = server_.url();
    const test::TempAssets assets;
    // An int of 32 bits goes down to -2147483648, so the second value lies just one below it,
    // while the first is far above the upper end. Both are written as floating-point numbers, for
    // which the range is checked.
    for (const char* slot : {"1e300", "-2147483649.0"}) {
        assets.Write("avatar/parts.json",
                     std::string(R"([{"model_name":"mesh_boy_001_skeleton","element":)") + slot +
                         R"(,"file":"f","name":"n"}])");
        EXPECT_THROW(AvatarExample::BuiltInParts(), std::out_of_range) << slot;
        // Empty until the callback has run, then whether it carried an error. A plain bool could
        // not tell "not called yet" from "no error".
        std::optional<bool> failed;
        Client::Tools::StartCoroutine(AvatarExample::RequestPublishingElementDatas(
            "mesh_boy_001_skeleton", [&](const std::vector<std::shared_ptr<ElementData>>&,
                                         std::exception_ptr error) { failed = error != nullptr; }));
        ASSERT_TRUE(PumpUntil([&] { return failed.has_value(); })) << slot;
        EXPECT_TRUE(*failed) << slot;
    }
}

TEST_F(AvatarDemoTest, ThePublishedPartsOfAGroupAreListed) {
    AvatarSetting::address = server_.url();
    std::vector<std::shared_ptr<ElementData>> listed;
    bool called = false;
    const auto list = [&](const std::string& group) {
        called = false;
        Client::Tools::StartCoroutine(AvatarExample::RequestPublishingElementDatas(
            group, [&](std::vector<std::shared_ptr<ElementData>> parts, std::exception_ptr error) {
                // Set only when there is no error, so a failed request leaves the wait unsatisfied
                // and the helper returns false.
                called = !error;
                listed = std::move(parts);
            }));
        return PumpUntil([&] { return called; });
    };
    ASSERT_TRUE(list("mesh_boy_001_skeleton"));
    ASSERT_EQ(listed.size(), 9u);
    EXPECT_EQ(Str(listed[0]->model), server_.url() + "assets/android/boy_body_001.bundle");
    // The name has to be escaped in the query, where a bare "&" would end the value. A group
    // without parts is answered with an empty list, not an error.
    ASSERT_TRUE(list("a group & more"));
    EXPECT_TRUE(listed.empty());

    // A list that cannot be fetched is answered with the address, the transport's error and the body.
    AvatarSetting::address = server_.url() + "nowhere/";
    std::string failure;
    // The added "|" keeps the text from being empty whatever the error says, so the wait below
    // ends as soon as the callback runs.
    Client::Tools::StartCoroutine(AvatarExample::RequestPublishingElementDatas(
        "mesh_boy_001_skeleton", [&](const std::vector<std::shared_ptr<ElementData>>&,
                                     std::exception_ptr error) { failure = FailureText(error) + "|"; }));
    ASSERT_TRUE(PumpUntil([&] { return !failure.empty(); }));
    const std::string url =
        server_.url() + "nowhere/avatar/api/v1/items/base?model_name=mesh_boy_001_skeleton";
    ASSERT_TRUE(failure.starts_with(url + "\n")) << failure;
    // Two line breaks separate three pieces, so neither the error nor the body may bring a break
    // of its own.
    EXPECT_EQ(std::ranges::count(failure, '\n'), 2) << failure;
    AvatarSetting::address = server_.url();

    // A layer reported twice is listed once, null data adds nothing, and deleting a name that is
    // not listed changes nothing.
    example_.OnNewDrawingLayer(std::string("a"));
    example_.OnNewDrawingLayer(std::string("a"));
    example_.OnNewDrawingLayer(nullptr);
    example_.OnDeleteDrawingLayer(std::string("b"));
    EXPECT_EQ(example_.layers(), (std::vector<std::string>{"a"}));
    example_.OnDeleteDrawingLayer(std::string("a"));
    EXPECT_TRUE(example_.layers().empty());
}

}  // namespace
}  // namespace Tavrin::Avatar::Demo
