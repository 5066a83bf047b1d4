// Scenes, the camera, effects and sound.

#include <fmt/format.h>

#include "engine/core/assets.h"
#include "engine/core/screen.h"
#include "engine/scene/camera.h"
#include "game/shell/gui_root.h"
#include "game/shell/map_manager.h"
#include "game/shell/nav_util_ui.h"
#include "game/shell/resource_manager.h"
#include "game/shell/sound_manager.h"
#include "game/shell/tween_manager.h"
#include "tests/game/shell/support/shell_test.h"

namespace game {
namespace {

using engine::AudioSource;

// Writes two scenes, two effects and a panel into the test's own assets. The constructor does it
// because it runs before SetUp launches the game. A scene's root bears the scene's name, so a test
// can tell from the camera's root which scene it is in.
class StageTest : public test::ShellTest {
protected:
    StageTest() {
        for (const std::string name : {"hill", "lake"}) {
            assets_.Write("scenes/" + name + ".json",
                          R"({"children": [{"name": ")" + name + R"(", "scene_ex": {},
                "children": [{"name": "eye", "Camera": {"field_of_view": 90}}]}]})");
        }
        assets_.Write("effect/puff.json", R"({"AudioSource": {}})");
        assets_.Write("effect/rongqi.json", R"({"children": [{"name": "sub"}]})");
        assets_.Write("ui/Prefab/Any.json", R"({"Panel": {}})");
    }

    static MapManager& maps() { return MapManager::Instance(); }
    static ResourceManager& resources() { return ResourceManager::Instance(); }
    static SoundManager& sounds() { return SoundManager::Instance(); }

    Object& LoadCamera() {
        maps().LoadScene("hill");
        Step();
        return maps().m_cam->object();
    }
    bool IsParked(const Object& effect) { return effect.parent() == resources().PoolRoot(); }
};

TEST_F(StageTest, OneSceneLoadsAtATimeAndReplacesTheLast) {
    std::string loaded;
    const Action note(kForever, [&] { loaded += maps().m_cam->object().root().name(); });
    maps().LoadScene("hill", note);
    // Asked for while "hill" is still loading, so it is dropped along with its callback, and after
    // three steps only "hill" has been noted.
    maps().LoadScene("lake", note);
    EXPECT_EQ(maps().LoadProgress(), 0);
    Step(3);
    EXPECT_EQ(loaded, "hill");
    EXPECT_EQ(maps().LoadProgress(), 1);

    // The release still has five seconds to run when the scene changes, so the reference going
    // empty shows that the change itself destroyed the effect.
    const Ref<Object> pending = resources().CreateEffect("puff", false);
    pending->SetParent(resources().UnitRoot());
    resources().DeleteEffect(pending, 5);
    maps().LoadScene("lake", note);
    Step();
    EXPECT_EQ(loaded, "hilllake");
    EXPECT_FALSE(world_.FindByName("hill"));
    EXPECT_FALSE(pending);
    EXPECT_TRUE(engine::Camera::InDrawingOrder().at(1)->draws_interface);
}

TEST_F(StageTest, TheLobbyCameraEasesUntilALongFrameStopsIt) {
    const Object& camera = LoadCamera();
    maps().SetInitCam({0, 0.6f, 3}, {-5, 180, 0}, MapManager::kLobbyCamera);
    maps().SetTargetCam({-1.5f, 0.6f, 3});
    Step();
    // The first step covers 0.1 of the 1.5 units to the target. The half-second frame after it
    // ends the easing, so ten more ordinary steps bring the camera no closer.
    EXPECT_FLOAT_EQ(camera.local_position().x, -0.1f);
    Step(1, 0.5f);
    Step(10);
    EXPECT_FLOAT_EQ(camera.local_position().x, -0.1f);
}

TEST_F(StageTest, TheBattleCameraShakesAroundItsPlaceWhileTheListenerStays) {
    const Object& camera = LoadCamera();
    const Vec3 follow(40, 0, 40), offset(0, 17, -16);
    maps().SetInitCam({}, {45, 0, 0}, MapManager::kBattleCamera);
    maps().SetCurCam(follow);
    maps().shake_cam(0.5f);
    maps().SetVCam(offset);
    // SetVCam puts the camera at follow plus offset, here (40, 17, 24), plus the shake;
    // subtracting the first two leaves the shake alone. Each axis stays within about a third of
    // the 0.5 given to shake_cam.
    const Vec3 shake = glm::abs(camera.local_position() - follow - offset);
    EXPECT_GT(shake.x + shake.y + shake.z, 0);
    EXPECT_LE(std::max({shake.x, shake.y, shake.z}), 0.167f);
    EXPECT_EQ(resources().AudioListener()->position(), follow);
    // No frame passes in this loop: the calls to SetVCam use the shake up, and after seventeen
    // more it must be gone exactly, not just small.
    for (int frame = 0; frame < 17; ++frame) maps().SetVCam(offset);
    EXPECT_EQ(camera.local_position(), follow + offset);
}

TEST_F(StageTest, TheMapsMeshesAreTheOnesTheBattleAsksUntilTheyAreCleared) {
    const auto square = [](int from, int to) {
        return fmt::format(
            R"({{"v": [[{0}, {0}], [{1}, {0}], [{1}, {1}], [{0}, {1}]], "p": [[0, 1, 2, 3]]}})", from, to);
    };
    assets_.Write("config/mission/hill_nav.json", square(0, 100000));
    assets_.Write("config/mission/hill_nav1.json", square(200000, 300000));
    EXPECT_EQ(&MapMeshes::Current(), static_cast<MapMeshes*>(&maps()));

    maps().load_nmi("hill");
    // The squares do not overlap, so a point in one shows which mesh answers: can_move goes by
    // hill_nav and can_move1 by hill_nav1.
    EXPECT_EQ(std::pair(maps().can_move(50000, 50000), maps().can_move(250000, 250000)),
              std::pair(true, false));
    EXPECT_EQ(std::pair(maps().can_move1(50000, 50000), maps().can_move1(250000, 250000)),
              std::pair(false, true));
    EXPECT_FALSE(maps().m_nmi2.nodes.empty());
    maps().clear_nmi();
    EXPECT_FALSE(maps().can_move(50000, 50000));
    EXPECT_FALSE(maps().can_move1(250000, 250000));
}

TEST_F(StageTest, ProjectsIntoInterfaceUnitsAtAnyWindowSize) {
    LoadCamera();
    GUIRoot::ShowGUI("Any");
    for (const int height : {720, 2160}) {
        engine::Screen::Resize(height * 16 / 9, height);
        // At this distance a unit of the scene is a unit of the interface.
        const float z = 540;
        // With a 90 degree view, half the view's height equals the distance, so at 540 the view is
        // 1080 units high and 1920 wide. Screen points count from a corner, giving 960 + 100 and
        // 540 + 40; interface positions count from the centre and stay 100 and 40.
        EXPECT_NEAR(glm::distance(maps().WorldToScreenPoint({100, 40, z}), Vec3(1060, 580, 0)), 0, 0.01);
        EXPECT_NEAR(glm::distance(NavUtil::worldpos_to_uipos({100, 40, z}), Vec3(100, 40, 0)), 0, 0.01);
        // The left edge is at -960. A point 5 units past it still counts as in view, one 11 units
        // past does not.
        EXPECT_EQ(maps().in_view({-965, 0, z}), 0);
        EXPECT_EQ(maps().in_view({-971, 0, z}), -1);
        EXPECT_EQ(maps().in_view({950, 530, z}), 0);
    }
}

TEST_F(StageTest, AReleasedEffectIsHiddenThenParkedThenReusedOnce) {
    Object& effect = resources().CreateEffect("puff", /*is_low=*/true);
    resources().DeleteEffect(effect, 2);
    // Releasing twice must count once: if the effect were pooled twice, both CreateEffect calls
    // for "puff" below would hand out the same object.
    resources().DeleteEffect(effect, 2);
    Step(1, 1);
    EXPECT_TRUE(effect.active());
    // Three seconds in, the effect is hidden but not yet under the pool root; it is moved there by
    // the fourth.
    Step(2, 1);
    EXPECT_FALSE(effect.active() || IsParked(effect));
    Step(1, 1);
    EXPECT_TRUE(IsParked(effect));

    // Half a percent is too quiet for sound to play, so the reused effect comes back with its
    // audio source off. Asking with another is_low value does not prevent the reuse.
    sounds().SetVolume(SoundManager::kSound, 0.005f);
    EXPECT_EQ(&resources().CreateEffect("puff", false), &effect);
    EXPECT_TRUE(effect.active());
    EXPECT_FALSE(effect.Get<AudioSource>().enabled());
    EXPECT_NE(&resources().CreateEffect("puff", false), &effect);
    EXPECT_THROW(resources().CreateEffect("absent", true), engine::ContentError);
}

TEST_F(StageTest, AContainerAndItsContentPartWays) {
    Object& container = resources().CreateEffect("rongqi", false);
    Object& content = resources().CreateEffect("puff", false);
    // Both must end as direct children of the pool root, so the content has to be taken out of the
    // container before that is parked.
    content.SetParent(container.Child("sub"));
    resources().DeleteEffect(container);
    Step();
    EXPECT_TRUE(container.active() && !content.active());
    Step(32);
    EXPECT_TRUE(IsParked(container) && IsParked(content));

    // Destroying a parked effect must not make the pool hand out the dead object.
    content.Destroy();
    EXPECT_TRUE(resources().CreateEffect("puff", false).IsAlive());
}

TEST_F(StageTest, SoundsPlayFromOnePercentAndCleanUpAfterThemselves) {
    const SoundClip clip = LoadInterfaceSound("hint");
    const auto sources = [] { return sounds().object().GetComponents<AudioSource>().size(); };
    sounds().SetVolume(SoundManager::kSound, 0.009f);
    sounds().play_sound(clip);
    EXPECT_EQ(sources(), 0);
    sounds().SetVolume(SoundManager::kSound, 0.01f);
    // The repeated clip gets a source of its own and the empty clip gets none, hence two.
    for (const SoundClip& each : {clip, clip, SoundClip()}) sounds().play_sound(each);
    EXPECT_EQ(sources(), 2);
    Step(1, clip->length + 1.1f);
    EXPECT_EQ(sources(), 0);
}

TEST_F(StageTest, MusicKeepsItsVolumeAcrossLaunchesAndOutlastsAMissingTrack) {
    sounds().SetVolume(SoundManager::kMusic, 0.3f);
    // The new manager reports 100 until music is played, then 30 for the 0.3 set earlier:
    // SetVolume takes a fraction, GetVolume gives a percentage.
    sounds().object().DestroyNow();
    EXPECT_EQ(sounds().GetVolume(SoundManager::kMusic), 100);
    sounds().play_mus("hall");
    sounds().play_mus("absent");
    EXPECT_EQ(sounds().GetVolume(SoundManager::kMusic), 30);
    const AudioSource& music = sounds().object().Get<AudioSource>();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.clip()->path, "music/hall");
}

TEST_F(StageTest, ATweenStartsOverFromItsNewStartAndKeepsItsCurveForAnUnknownOne) {
    Object& widget = Object::Create("widget");
    const auto x = [&] { return widget.local_position().x; };
    TweenManager::Add_Tween_Postion(widget, 1, {}, {100, 0, 0}, TweenManager::kLinear, 0);
    Step(1, 0.5f);
    EXPECT_NEAR(x(), 50, 0.01);

    TweenManager::Add_Tween_Postion(widget, 1, {200, 0, 0}, {300, 0, 0}, 6, 0);
    // The new start applies at once, before any step. Curve 6 is unknown, so the linear one stays,
    // and a quarter of the way from 200 to 300 is 225.
    EXPECT_EQ(x(), 200);
    Step(1, 0.25f);
    EXPECT_NEAR(x(), 225, 0.01) << "still linear";

    TweenManager::Add_Tween_Postion(widget, 1, {}, {100, 0, 0});
    Step(1, 0.25f);
    // Linear motion would be at 25 here, so a value under 20 shows that leaving the curve out
    // selects another one.
    EXPECT_LT(x(), 20) << "eased in and out";
    Step(1, 1);
    EXPECT_EQ(x(), 100);
    TweenManager::Add_Tween_Alpha(nullptr, 1, 0, 1);
}

}  // namespace
}  // namespace game
