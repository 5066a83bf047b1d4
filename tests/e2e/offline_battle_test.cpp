/*
 * Plays battles on the local client through keys, pointer and direct changes to the world, then
 * checks both the rules and the objects that show them. The main fixture enters a battle, stills
 * the robots and sets the stage, so that a test moves in only the units it needs. Most of the
 * state is global, in BattlePlayers and Battle, and is there only once a battle has been entered.
 * The last tests start from a plain launch instead, since they need the robots active or broken
 * content in place before the game loads.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "engine/core/data.h"
#include "engine/core/time.h"
#include "engine/desktop/platform.h"
#include "engine/scene/animator.h"
#include "engine/scene/camera.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/input/battle_skill_range.h"
#include "game/battle_view/models/pooled_effects.h"
#include "game/battle_view/scene/battle_scene.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/state.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/lua_helper.h"
#include "game/shell/map_manager.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using namespace game;
using engine::Key;
using Phase = engine::PointerEvent::Phase;

constexpr WorldPoint kOpenGround{400000, 300000};

// Looked up at every call, since the player belongs to the current battle. There must be one, as
// the pointer is not checked.
BattleAnimalPlayer& Me() { return *BattlePlayers::me; }

// The offset is counted from the open ground, so {0, 0} is where the local player stands after the
// set-up. The position is written directly, past the normal movement, so the walk is stopped and
// the cell brought up to date afterwards.
void Put(BattleAnimal& unit, WorldPoint offset) {
    unit.animal.SetPosition({kOpenGround.x + offset.x, kOpenGround.y + offset.y});
    unit.animal.is_move = false;
    BattlePlayers::UpdateCell(unit);
}

/// The local player on open ground, and everybody else idle and far away.
class OfflineBattle : public GameTest {
protected:
    // The robots are stilled before they are moved, or they would walk back into the scene. The
    // half second at the end lets the views catch up with the new positions.
    void SetUp() override {
        EnterOfflineBattle(Launch());
        for (const auto& unit : BattlePlayers::players_list) {
            unit->player.is_ai = 0;
            Put(*unit, {0, unit->is_local() ? 0 : 350000});
            if (!unit->is_local()) others_.push_back(unit.get());
        }
        // The list is emptied only after this loop, which still reads it. The exchange keeps the
        // penguins alive in the fixture, so that a test can put one back.
        for (const auto& penguin : BattlePlayers::penguin_list)
            BattlePlayers::delplayer(penguin->animal.guid);
        penguins_ = std::exchange(BattlePlayers::penguin_list, {});
        game().StepSeconds(0.5f);
    }

    static UnitView& MyView() { return *Battle::scene().ViewOf(Me()); }

    // Borrowed from the battle's list of players, and good only as long as that battle lasts.
    std::vector<BattleAnimalPlayer*> others_;
    std::vector<std::shared_ptr<BattleAnimalMonster>> penguins_;
};

// Headings run counterclockwise from D at 0, with W at 90, so both keys together give 45.
TEST_F(OfflineBattle, KeysWalkThePlayerAndTheViewFollowsSmoothly) {
    game().SetKey(Key::kW, true);
    game().SetKey(Key::kD, true);
    game().StepSeconds(0.5f);
    EXPECT_EQ(Me().player.r, 45);
    EXPECT_NEAR(MyView().obj->euler_angles().y, 45, 0.01f);
    EXPECT_EQ(MyView().obj->Get<engine::Animator>().current_state(), "run");

    // The path the view should cover in one frame. Each of the fifteen frames must come within a
    // quarter of it: a view that stood still between battle frames and then jumped would fail.
    const float stride = static_cast<float>(Me().attr->speed()) / 1.2f / Battle::BL * Driver::kFrame;
    for (int frame = 0; frame < 15; ++frame) {
        const Vec3 before = MyView().posobj->position();
        game().Step();
        EXPECT_NEAR(glm::distance(MyView().posobj->position(), before), stride, stride / 4) << frame;
    }

    game().SetKey(Key::kW, false);
    game().SetKey(Key::kD, false);
    game().StepSeconds(1);
    EXPECT_FALSE(Me().player.is_move);
    const Vec3 camera = LuaHelper::GetMapManager()->m_cam->object().position();
    // The camera rests 17 above its player and 16.2 behind, which also shows that it has stopped
    // once the walk has.
    EXPECT_LT(glm::distance(camera, ScenePoint(Me().player.position()) + Vec3(0, 17, -16.2f)), 0.001f);
}

// The arena leaves out what no eye in the box it is seen from would show, so the camera must keep to it.
TEST_F(OfflineBattle, TheCameraKeepsToWhereTheArenaIsSeenFrom) {
    // The arena's own data names the camera it was prepared for, so a change to either side alone
    // fails here.
    const engine::Data sight = engine::Data::Load("mesh/map/vb_fight001")["seen_from"];
    const engine::Camera& camera = *LuaHelper::GetMapManager()->m_cam;
    EXPECT_EQ(camera.field_of_view, sight["field_of_view"].As<float>());
    EXPECT_EQ(camera.near_plane, sight["near"].As<float>());
    EXPECT_EQ(camera.far_plane, sight["far"].As<float>());
    EXPECT_LT(glm::distance(camera.object().euler_angles(), sight["rotation"].As<Vec3>()), 0.01f);

    // The first entry is the lowest corner of the box and the second the highest.
    const std::vector<Vec3> eyes = sight["eyes"].As<std::vector<Vec3>>();
    // Opposite corners of the field: from the open ground at 400000, 300000 they come to 75000,
    // 75000 and 725000, 725000.
    for (const WorldPoint corner : {WorldPoint{-325000, -225000}, WorldPoint{325000, 425000}}) {
        Put(Me(), corner);
        game().StepSeconds(1);
        const Vec3 eye = camera.object().position();
        // A camera that had stopped following would stay in the box too, so the following is
        // checked first.
        ASSERT_NEAR(eye.x, ScenePoint(Me().player.position()).x, 0.01f) << "it follows its player";
        // Clamping leaves a point unchanged only if it already lies inside the box.
        EXPECT_EQ(glm::clamp(eye, eyes[0], eyes[1]), eye) << corner.x << "," << corner.y;
    }
}

TEST_F(OfflineBattle, AutoAimPrefersPlayersThenTheBossThenPenguins) {
    constexpr int kRange = 60000;
    // The robots fight penguins until the set-up stills them, so take one that is still alive.
    const auto penguin = std::ranges::find_if(penguins_, [](const auto& p) { return !p->is_die; });
    ASSERT_NE(penguin, penguins_.end());
    BattlePlayers::penguin_list = {*penguin};
    // The penguin is the nearest, the boss next, then one player at 30000 and another exactly at
    // the range. Each step below rules out the current choice, and the aim must pass to the next
    // by kind and not by distance.
    Put(**penguin, {10000, 0});
    Put(*BattlePlayers::Boss, {-20000, 0});
    Put(*others_[0], {0, kRange});
    Put(*others_[1], {0, -30000});
    const auto expect_target = [](const BattleAnimal* target, int heading) {
        const find_player aim = Battle::GetNear(kRange);
        EXPECT_EQ(aim.tbp, target);
        EXPECT_EQ(aim.r, heading);
    };

    expect_target(others_[1], -90);
    // At 11 there is no target and the aim falls back to the player's own heading; at 10 the
    // target is found again.
    Me().player.re_pre_zhen = 11;
    expect_target(nullptr, Me().player.r);
    Me().player.re_pre_zhen = 10;
    // Takes the nearer player out of the choice. The other stands at exactly kRange, which still
    // counts as within it.
    others_[1]->cao = 1;
    expect_target(others_[0], 90);
    others_[0]->player.is_xueren = true;
    expect_target(BattlePlayers::Boss.get(), 180);
    // One unit past the range is too far, which leaves the penguin.
    Put(*BattlePlayers::Boss, {-kRange - 1, 0});
    expect_target(penguin->get(), 0);
    BattlePlayers::penguin_list.clear();
}

TEST_F(OfflineBattle, AClickThrowsAtTheNearestEnemy) {
    BattleAnimalPlayer& target = *others_[0];
    Put(target, {-40000, 0});
    const int hp = target.player.hp;

    // Down and up at one point with no step between: a click without a drag, so the game picks the
    // target.
    game().Point(Phase::kDown, {800, 400});
    game().Point(Phase::kUp, {800, 400});
    game().WaitUntil(
        "the snowball", [] { return !Battle::scene().EffectObjects().empty(); }, 1);
    // The reference keeps the object at hand after the throw is over, so that it can be seen to
    // have been switched off.
    const Ref<Object> snowball = Battle::scene().EffectObjects().front();
    EXPECT_GT(snowball->position().y, 0.3f);
    game().StepSeconds(1);
    EXPECT_LT(target.player.hp, hp);
    EXPECT_FALSE(snowball->active());
    EXPECT_EQ(Me().player.re_pre, 0);
}

TEST_F(OfflineBattle, AChargedThrowShowsItsMarkerAndGoesWhereItIsDragged) {
    // The enemy stands at heading 180 while the drag gives 90, so the result shows that the drag
    // decides and not the automatic aim.
    Put(*others_[0], {-40000, 0});
    game().Point(Phase::kDown, {800, 400});
    game().Point(Phase::kMove, {640, 600});
    // No marker at once; it comes only when the press is held.
    EXPECT_EQ(BattleSkillRange::GetName(), "");
    game().StepSeconds(1);
    EXPECT_EQ(BattleSkillRange::GetName(), "attack");
    EXPECT_EQ(Me().player.attackr, 90);

    game().Point(Phase::kUp, {640, 600});
    game().Step(2);
    EXPECT_EQ(BattleSkillRange::GetName(), "");
    EXPECT_NEAR(Me().player.re_r, 90, 1);
    EXPECT_GT(Me().player.re_pre_zhen1, 15);
}

TEST_F(OfflineBattle, TheMoveStickOverrulesTheKeysInStepsOfTenDegrees) {
    const Vec2 stick = game().PixelOf("BattlePanel/bottomleft/move");
    game().Point(Phase::kDown, stick, 0);
    game().Step(5);
    EXPECT_FALSE(Me().player.is_move) << "pressed but not dragged";

    // The drag has a slope of one half, about 26.6 degrees, which goes to the nearest step of ten,
    // 30. The S key is held from here on and would give 270, as it does once the stick is let go.
    game().Point(Phase::kMove, stick + Vec2(500, 250), 0);
    game().SetKey(Key::kS, true);
    game().Step(5);
    EXPECT_TRUE(Me().player.is_move);
    EXPECT_EQ(Me().player.r, 30);

    game().Point(Phase::kUp, stick, 0);
    game().Step(5);
    EXPECT_EQ(Me().player.r, 270);
}

TEST_F(OfflineBattle, APickedUpSkillNeedsEnergy) {
    constexpr int kBoulderItem = 201;
    // Dropped where the player stands, so that it is picked up without walking.
    BattlePlayers::add_item(kBoulderItem, kOpenGround.x, kOpenGround.y);
    game().WaitUntil("the skill", [] { return Me().player.skill_id != 0; });
    game().StepSeconds(2);
    const int skill = Me().player.skill_id;
    // The steps between key and click let the choice of the skill take effect before the pointer
    // aims it.
    const auto use_skill = [&] {
        game().TapKey(Key::k3);
        game().Step(3);
        game().Point(Phase::kDown, {900, 360});
        game().Point(Phase::kUp, {900, 360});
        game().Step(10);
    };

    Me().player.cost = 0;
    use_skill();
    // The stamp tells whether the skill was used: none while energy is lacking, one after the same
    // presses with energy.
    EXPECT_FALSE(Me().cooldown_stamp(skill));
    EXPECT_THAT(game().Tree("MessagePanel"), testing::HasSubstr(Config::get_t_script_str("Battle_001")));

    Me().add_power(BattlePlayers::POWERUP);
    game().StepSeconds(1);
    use_skill();
    EXPECT_TRUE(Me().cooldown_stamp(skill));
    EXPECT_EQ(BattleSkillRange::GetName(), "");
}

TEST_F(OfflineBattle, AnEffectTakenOnAsASnowmanKeepsItsSizeAfterwards) {
    BattlePlayers::MakeXueren(Me(), true, false);
    ASSERT_TRUE(MyView().snowman);
    // Attached while the model is a snowman, so its scale has to be put right when the model
    // changes back, or it would not come out at 1.
    const Ref<Object> sparkle = MyView().model->Attach("", "pickup_snow", false);
    BattlePlayers::MakeXueren(Me(), false, false);
    EXPECT_FALSE(MyView().snowman);
    EXPECT_NEAR(sparkle->world_scale().x, 1, 0.001f);
}

// The length is set in the constructor because the inherited SetUp launches the game with these
// options before the test's body runs.
class ShortOfflineBattle : public OfflineBattle {
protected:
    // Battles of 15 s, so that one is played to the end of its time within the test.
    ShortOfflineBattle() { options_.local_server.battle.frames = 300; }
};

// The server's setting shortens the battle, and the rule by which the server pays it, alike.
TEST_F(ShortOfflineBattle, EndsByItsClockIsPaidAndLeavesNothingBehind) {
    game().WaitUntil("the end", [] { return Battle::is_end; });
    game().StepSeconds(1);
    EXPECT_EQ(BattlePlayers::max_zhen, 300);
    // Time must run at its normal pace again after the end, whatever the ending did to it.
    EXPECT_EQ(engine::Time::scale(), 1);
    game().WaitUntil("the rewards", [] { return self::player->gold() > 0; });

    Battle::hreturn();
    game().StepSeconds(5);
    EXPECT_EQ(State::cur_state, GameState::ss_hall);
    // What may remain in the scene are units and the one named object; any other child is left
    // over from the battle.
    for (const Ref<Object>& left : UnitRoot()->children()) {
        EXPECT_TRUE(left->GetComponent<unit>() || left->name() == "Unit_createCharacter") << left->name();
    }

    // A second battle must start with its own six players, and not with the first one's still in
    // the list.
    EnterOfflineBattle(game());
    EXPECT_EQ(BattlePlayers::players_list.size(), 6u);
    EXPECT_TRUE(game().IsShown("BattlePanel"));
}

using RobotBattle = GameTest;

// Its first frame draws the battle's interface into a page that already holds all its pictures will take:
// one that grew as they first showed would make a larger texture and copy itself into it within a frame.
// What the interface comes to show, hidden at first, is drawn from its vector files at load, where a frame
// would stall on it. Only the knock-out feed and report are let draw theirs: they pop in, and what they
// show at the size of their first frame is known only then.
TEST_F(RobotBattle, TheInterfacesPicturesAreMadeAtLoadSoThatNoFrameOfTheBattleDrawsOneOrGrowsTheirPage) {
    EnterOfflineBattle(Launch());
    // The local player is handed to the robots as well, so that it fights and picks things up
    // without input.
    Me().player.is_ai = 2;
    BattlePlayers::InitAIBaseInfo(Me().player);
    engine::desktop::Platform& platform = game().application().platform();
    platform.Draw();
    // The baseline is taken after one draw, when the page has its full size.
    const long made = platform.statistics().picture_texels;
    // Fights, knock-outs, revivals, skills picked up and the boss, drawn every third frame.
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        // Brought together again each round, so that the fights do not thin out. Twelve rounds of
        // fifty draws, three frames apart, make 1800 frames.
        GatherPlayers();
        for (int frame = 0; frame < 50; ++frame) {
            game().Step(3);
            platform.Draw();
            // Stops at the first growth, since every later comparison would fail for the same
            // cause.
            ASSERT_EQ(platform.statistics().picture_texels, made) << "round " << round << ", frame " << frame;
            if (!game().IsShown("BattlePanel/top/kill_report") && !game().IsShown("BattlePanel/die_report")) {
                EXPECT_EQ(platform.statistics().pictures_drawn, 0)
                    << "round " << round << ", frame " << frame;
            }
        }
    }
}

using BrokenContent = GameTest;

TEST_F(BrokenContent, AnUnusableMapLeadsBackToTheHall) {
    const TempAssets assets;
    // Written before the launch, so that the game meets the broken map when it loads the battle.
    assets.Write("config/mission/vb_fight001.txt", "grass\n");
    LaunchToHall();
    State::ChangeState(GameState::ss_ofbattle);
    game().Wait("HallPanel");
    game().WaitGone("LoadPanel");
    EXPECT_FALSE(game().Find("BattlePanel"));
    // The game is ended while the replaced content still exists, as the object holding it goes at
    // the end of the test.
    Quit();
}

TEST_F(BrokenContent, ABattleGoesOnWithoutAModelOrAnEffect) {
    const TempAssets assets;
    for (const char* path :
         {"unit/role_1001/role_1001.json", "unit/avatar/rx_shp002.json", "effect/ItemMark.json"}) {
        // A lone bracket is not valid JSON, so the files are found but cannot be read.
        assets.Write(path, "{");
    }
    EnterOfflineBattle(Launch());
    game().StepSeconds(20);
    // At 20 battle frames a second, 20 seconds are 400 frames. With those played on entering the
    // count passes 400, so the battle never stopped for the broken content.
    EXPECT_GT(BattlePlayers::zhen, 400);
    Quit();
}

}  // namespace
}  // namespace test
