// The battle played by mouse, keys and fingers.

#include <gmock/gmock.h>

#include "engine/scene/renderer.h"
#include "engine/ui/root.h"
#include "game/battle_view/input/battle_skill_range.h"
#include "game/battle_view/input/joystick.h"
#include "game/battle_view/models/pooled_effects.h"
#include "game/shell/joystick_registry.h"
#include "game/shell/platform_config.h"
#include "tests/driver/battle_controls.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using namespace game;
using engine::Key;
using enum engine::PointerEvent::Phase;
using testing::FloatNear;
using testing::Pointwise;

// Pick-ups, and the skills that they give.
constexpr int kFlurryItem = 200;
constexpr int kFlurry = 200101;
constexpr int kCometItem = 208;
constexpr int kComet = 200901;
constexpr int kCloakItem = 209;
constexpr int kCloak = 201101;

class Controls : public GameTest {
protected:
    ~Controls() override { platform_config_common::is_desktop = true; }

    BattleStage& Enter() { return stage_.emplace(LaunchToHall(), BattleStage::kOfflineSingle); }

    static battle_player& me() { return BattlePlayers::me->player; }
    static void FillEnergy() { me().cost = 3 * BattlePlayers::POWERUP; }
    static bool HasUsed(int skill_id) { return BattlePlayers::me->cooldown_stamp(skill_id).has_value(); }
    static Ref<Object> Marker(std::string_view effect) { return UnitRoot()->Find(effect); }

    Vec2 CentreOf(const std::string& path) { return game().Find("BattlePanel/" + path)->position(); }
    void Point(engine::PointerEvent::Phase phase, Vec2 point, int pointer = engine::kLeftMouseButton) {
        PointAt(game(), phase, point, pointer);
    }
    /// Down and up between two frames, as a quick hand or a touchpad does it.
    void Tap(Vec2 point) {
        const Vec2 pixel = engine::ui::Root::InterfaceToScreen(point);
        engine::Input::Current().Push(engine::PointerEvent{engine::kLeftMouseButton, kDown, pixel});
        Point(kUp, point);
        Settle();
    }
    void TapKey(Key key) {
        game().TapKey(key);
        Settle();
    }
    void Settle() { game().StepSeconds(0.3f); }

private:
    std::optional<BattleStage> stage_;
};

TEST_F(Controls, TheMouseThrowsAimsFromThePlayerAndCancelsAtEveryShapeOfScreen) {
    for (const Vec2& size : {Vec2(1280, 720), Vec2(960, 720), Vec2(1600, 720)}) {
        SCOPED_TRACE(size.x);
        options_.width = static_cast<int>(size.x);
        options_.height = static_cast<int>(size.y);
        BattleStage::Place(Enter().enemy(0), {-4, 0});

        Tap({500, 200});
        EXPECT_TRUE(HasUsed(skill_ids::kThrow));
        EXPECT_EQ(me().re_r, 180) << "a click aims by itself";
        game().StepSeconds(1);

        const Vec2 home = CentreOf("bottomright/attack");
        Point(kDown, {-300, 100});
        Point(kMove, {200, 200});
        game().StepSeconds(0.6f);
        EXPECT_TRUE(Marker("skill_release_jian"));
        Point(kUp, {200, 200});
        Settle();
        EXPECT_NEAR(me().re_r, 45, 1);
        EXPECT_FALSE(Marker("skill_release_jian"));
        EXPECT_EQ(CentreOf("bottomright/attack"), home);
        game().StepSeconds(1);

        // In its own corner the stick is worked like a thumb.
        Point(kDown, home);
        Point(kMove, home + Vec2(0, 80));
        game().StepSeconds(0.6f);
        Point(kUp, home + Vec2(0, 80));
        Settle();
        EXPECT_NEAR(me().re_r, 90, 1);
        game().StepSeconds(1);

        const int throws = me().re_tid;
        Point(kDown, {0, 200});
        game().StepSeconds(0.6f);
        Point(kUp, CentreOf("bottomright/attack_cancel"));
        Settle();
        EXPECT_EQ(me().re_tid, throws);
    }
}

TEST_F(Controls, KeysOneAndTwoNeedEnergy) {
    Enter();
    TapKey(Key::k1);
    TapKey(Key::k2);
    EXPECT_FALSE(HasUsed(skill_ids::kSnowman) || HasUsed(skill_ids::kSprint));

    FillEnergy();
    TapKey(Key::k2);
    EXPECT_TRUE(HasUsed(skill_ids::kSprint));
    TapKey(Key::k1);
    EXPECT_TRUE(me().is_xueren);
    game().StepSeconds(2);
    me().cost = 0;
    game().Click("BattlePanel/bottomright/sskill");
    Settle();
    EXPECT_FALSE(me().is_xueren) << "coming out is free";
}

TEST_F(Controls, TheSticksAndKeysAreStillReadOverTheEndScreenWhileTheWorldStands) {
    Enter();
    FillEnergy();
    // A throw still held when the time runs out, let go over the result; then a key that the energy left
    // does not pay for, answered as while the battle ran.
    Point(kDown, {300, 200});
    AwaitEnd(game());
    const int throws = me().re_tid;
    const int frame = BattlePlayers::zhen;
    Point(kUp, {300, 200});
    Settle();
    EXPECT_EQ(me().re_tid, throws + 1);
    me().cost = 0;
    TapKey(Key::k2);
    EXPECT_TRUE(game().IsShown("MessagePanel"));
    EXPECT_EQ(me().re_tid, throws + 1);
    EXPECT_EQ(BattlePlayers::zhen, frame);
}

TEST_F(Controls, KeyThreeArmsTheSkillAndTheNextClickFiresIt) {
    Enter();
    TapKey(Key::k3);
    PickUpSkill(game(), kCometItem);
    FillEnergy();
    Settle();
    EXPECT_EQ(BattleSkillRange::GetName(), "") << "the key did nothing while the wheel was empty";

    TapKey(Key::k3);
    EXPECT_EQ(BattleSkillRange::GetName(), "jskill");
    Point(kDown, {100, 100});
    Point(kMove, {0, 210});
    Settle();
    Point(kUp, {0, 210});
    Settle();
    EXPECT_TRUE(HasUsed(kComet));
    EXPECT_FALSE(HasUsed(skill_ids::kThrow));
    EXPECT_NEAR(me().re_x, me().x, 100);
    EXPECT_NEAR(me().re_y, me().y + 50'000, 500) << "half its range, up the screen from the player";

    game().StepSeconds(1);
    Tap({100, 100});
    EXPECT_TRUE(HasUsed(skill_ids::kThrow));

    PickUpSkill(game(), kCloakItem);
    FillEnergy();
    TapKey(Key::k3);
    EXPECT_TRUE(HasUsed(kCloak)) << "it needs no aim";
}

TEST_F(Controls, AnArmedSkillThatComesToNothingGivesTheMouseBack) {
    BattleStage& stage = Enter();
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"no energy",
         [&] {
             me().cost = 0;
             TapKey(Key::k3);
             EXPECT_THAT(game().Tree("MessagePanel"), testing::HasSubstr("Not enough energy"));
         }},
        {"cancelled",
         [&] {
             TapKey(Key::k3);
             Tap(CentreOf("bottomright/jskill_cancel"));
         }},
        {"knocked out",
         [&] {
             TapKey(Key::k3);
             BattleStage::KnockOut(stage.enemy(0), stage.me());
             game().WaitUntil("the revival", [&] { return !stage.me().is_die; });
         }},
    };
    PickUpSkill(game(), kFlurryItem);
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        FillEnergy();
        end();
        game().StepSeconds(1);
        EXPECT_EQ(BattleSkillRange::GetName(), "");
        const int releases = me().re_tid;
        Tap({300, -100});
        EXPECT_EQ(me().re_tid, releases + 1);
        EXPECT_FALSE(HasUsed(kFlurry));
    }
}

TEST_F(Controls, FingersWalkChargeAndSprintAtOnce) {
    platform_config_common::is_desktop = false;
    Enter();
    PickUpSkill(game(), kFlurryItem);
    FillEnergy();
    EXPECT_FALSE(game().IsShown("BattlePanel/bottomright/sskill/key/indicate"));
    Point(kDown, {300, 200}, 0);
    Point(kUp, {300, 200}, 0);
    Settle();
    EXPECT_FALSE(HasUsed(skill_ids::kThrow)) << "only the button throws";

    const Vec2 move = CentreOf("bottomleft/move");
    const Vec2 attack = CentreOf("bottomright/attack");
    const int start_x = me().x;
    Point(kDown, move + Vec2(500, 0), 0);
    Point(kDown, attack, 1);
    EXPECT_EQ(CentreOf("bottomleft/move"), move + Vec2(60, 0)) << "the stick comes part of the way";
    Point(kMove, move + Vec2(600, 0), 0);
    Point(kMove, attack + Vec2(0, -100), 1);
    Point(kDown, CentreOf("bottomright/sskill_2"), 2);
    Point(kUp, CentreOf("bottomright/sskill_2"), 2);
    game().StepSeconds(0.6f);
    EXPECT_EQ(Joy::Get("move")->GetPos(), Vec2(0.75f, 0));
    EXPECT_TRUE(HasUsed(skill_ids::kSprint));
    EXPECT_GT(me().x, start_x + 10'000);

    Point(kUp, attack + Vec2(0, -100), 1);
    Settle();
    EXPECT_TRUE(HasUsed(skill_ids::kThrow));
    EXPECT_NEAR(me().re_r, 270, 1);
    EXPECT_TRUE(me().is_move);

    const Vec2 wheel = CentreOf("bottomright/jskill");
    Point(kDown, wheel, 1);
    Point(kMove, wheel + Vec2(-100, 0), 1);
    Settle();
    Point(kUp, wheel + Vec2(-100, 0), 1);
    Point(kUp, move, 0);
    Settle();
    EXPECT_TRUE(HasUsed(kFlurry));
    EXPECT_NEAR(me().re_r, 180, 1);
    EXPECT_FALSE(me().is_move);
    EXPECT_EQ(CentreOf("bottomleft/move"), move);
}

TEST_F(Controls, AForbiddenStickLetsGoAndAButtonStickOnlyReports) {
    Enter();
    Joystick& stick = *Joy::Get("move");
    const Vec2 home = CentreOf("bottomleft/move");
    Point(kDown, home + Vec2(40, 0));
    EXPECT_TRUE(stick.IsStart());
    stick.setForBid(true);
    Point(kMove, home + Vec2(0, 100));
    EXPECT_FALSE(stick.IsHolding());
    EXPECT_EQ(CentreOf("bottomleft/move/Panel/thumb"), home);
    Point(kUp, home);

    stick.setForBid(false);
    stick.setMode(2);
    Point(kDown, home + Vec2(40, 0));
    Point(kMove, home + Vec2(0, 100));
    EXPECT_TRUE(stick.IsHolding() && !stick.IsStart());
    EXPECT_EQ(CentreOf("bottomleft/move/Panel/thumb"), home);
}

TEST_F(Controls, TheAimMarkerTakesItsSkillsShape) {
    Enter();
    const std::pair<float, std::vector<float>> fans[] = {{90, {-37.5, -22.5, -7.5, 7.5, 22.5, 37.5}},
                                                         {70, {-22.5, -7.5, 7.5, 22.5}},
                                                         {44, {-7.5, 7.5}},
                                                         {15, {0, 0}}};
    for (const auto& [degrees, expected] : fans) {
        BattleSkillRange::Create("test", release_kind::kFan, 50'000, degrees);
        std::vector<float> wedges;
        for (const Ref<Object>& wedge : Marker("skill_release_shan")->children()) {
            if (wedge->active())
                wedges.push_back(static_cast<float>(std::remainder(wedge->local_euler_angles().y, 360)));
        }
        std::ranges::sort(wedges);
        EXPECT_THAT(wedges, Pointwise(FloatNear(0.01f), expected)) << degrees;
    }

    BattleSkillRange::Create("test", release_kind::kArrow, 50'000, 10'000);
    BattleSkillRange::SetRange(80'000, 10'000);
    BattleSkillRange::SetPosition(*BattlePlayers::me, 0, 1, 0);
    const Object& arrow = *Marker("skill_release_jian");
    EXPECT_NEAR(arrow.Child("head").position().x, me().x / 10'000.0f + 6, 0.01f);
    EXPECT_FLOAT_EQ(arrow.Child("tail").local_scale().z, 2);
    EXPECT_FLOAT_EQ(Marker("skill_release_di")->local_scale().x, 1.6f);
    BattleSkillRange::SetC(true);
    EXPECT_EQ(arrow.Get<engine::Renderer>("head/zd_fz003b").material().tint, (engine::Color{1, 0, 0, 0.5f}));

    // A kind with no marker is aimed all the same.
    BattleSkillRange::Create("test", 7, 20'000, 0);
    BattleSkillRange::SetPosition(*BattlePlayers::me, 90, 0, 0.5f);
    EXPECT_FALSE(Marker("skill_release_di"));
    EXPECT_EQ(BattleSkillRange::GetPosition()[1], me().y + 10'000);
}

}  // namespace
}  // namespace test
