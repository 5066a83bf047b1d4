/*
 * Captures skills, pick-ups, buffs and boss attacks by calling the battle's functions directly.
 * Drop and Cast take places as offsets from the local player, which Beside turns into world units,
 * and Arm gives a player the skill, level and cost for a cast. The tests place the animals, cast,
 * and then let a set time pass so that the shot falls in the middle of the effect.
 */
#include <fmt/core.h>

#include <cmath>

#include "engine/core/random.h"
#include "tests/driver/battle_controls.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using engine::Vec2;
using namespace game;

constexpr int kSnowball = 100101;
constexpr int kFlurry = 200101;
constexpr int kDizzyBomb = 200601;
constexpr int kCampfire = 200801;
constexpr int kFlurryGift = 200;

/// `offset` is in scene units from the local player.
std::pair<int, int> Beside(Vec2 offset) {
    // Read at the time of the call: the place stays where it was worked out and does not follow
    // the player afterwards.
    const battle_player& me = BattlePlayers::me->player;
    const Vec2 away = offset * static_cast<float>(kWorldUnitsPerSceneUnit);
    return {me.x + static_cast<int>(away.x), me.y + static_cast<int>(away.y)};
}

void Drop(int item_id, Vec2 place) {
    const auto [x, y] = Beside(place);
    BattlePlayers::add_item(item_id, x, y);
}

// The target is an offset from the local player, whoever the caster is. The heading from caster to
// target ends up in whole degrees from 0 to 359: atan2 gives -180 to 180, so -90 becomes (-90 +
// 360) % 360 = 270. A caster standing on its target gets 0.
void Cast(BattleAnimal& caster, int skill_id, Vec2 target) {
    const auto [x, y] = Beside(target);
    const double heading = std::atan2(y - caster.animal.y, x - caster.animal.x) * engine::kRadToDeg;
    BattlePlayers::Release1(caster, skill_id, x, y, (static_cast<int>(heading) + 360) % 360);
}

void Arm(BattleAnimalPlayer& bp, int skill_id) {
    bp.player.skill_id = skill_id;
    bp.player.skill_level = 2;
    bp.player.cost = 2 * BattlePlayers::POWERUP;
}

TEST_F(Tour, EverySkill) {
    const BattleStage stage(LaunchToHall(), BattleStage::kOfflineSingle);
    struct Moment {
        int skill_id;
        float seconds;
    };
    // The time runs from the cast to the first shot, and the second follows 0.45 later: 200101 is
    // caught at about 0.45 and 0.9 seconds.
    constexpr Moment kMoments[] = {{200101, 0.45f}, {200201, 0.8f}, {200301, 0.35f}, {200401, 0.65f},
                                   {200501, 0.65f}, {200601, 1.0f}, {200701, 1.0f},  {200801, 1.2f},
                                   {200901, 1.3f},  {201101, 0.3f}};
    for (const auto [skill_id, seconds] : kMoments) {
        BattleStage::Place(stage.me(), {0, 0});
        // Clear of the board at 4:3.
        BattleStage::Place(stage.enemy(0), {4, 0});
        // Filled up on every pass, so that damage does not add up over the ten skills.
        stage.enemy(0).set_hp(stage.enemy(0).attr->max_hp(), false);
        Arm(stage.me(), skill_id);
        game().StepSeconds(0.3f);
        Cast(stage.me(), skill_id, {5, -0.5f});
        Shot(fmt::format("skill_{}", skill_id), seconds);
        Shot(fmt::format("skill_{}_later", skill_id), 0.45f);
        // Keeps what is left of one skill out of the next one's shots.
        game().WaitUntil("the skill to end", [] { return BattlePlayers::effects.empty(); });
    }
}

TEST_F(Tour, EveryPickUpAndBuff) {
    const BattleStage stage(LaunchToHall(), BattleStage::kOfflineSingle);
    // Left of the middle, so that the board leaves the last of them in sight at 4:3.
    float x = -8.5f;
    for (const int item : {0, 3, 1, 2, 301, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209}) {
        // x moves on before it is used, so the fifteen items run from -7.6 to 5. Even ids lie in
        // the row at 5 and odd ones in the row at 7.
        Drop(item, {x += 0.9f, item % 2 == 0 ? 5 : 7});
    }
    const std::vector<int> rounds[] = {{1010, 2001, 2002, 2003, 2004}, {2006, 2007, 2013, 3001, 4001}};
    // In a vee below the player, with their bars apart and clear of the controls at 4:3.
    const Vec2 places[] = {{-4.4f, -1}, {-2.2f, -2.6f}, {0, -4}, {2.2f, -2.6f}, {4.4f, -1}};
    for (int round = 0; round < std::ssize(rounds); ++round) {
        for (int i = 0; i < std::ssize(rounds[round]); ++i) BattleStage::Place(stage.enemy(i), places[i]);
        // The wait comes before the buffs are added, so they are only 0.7 seconds old in the shot.
        game().StepSeconds(5);
        for (int i = 0; i < std::ssize(rounds[round]); ++i) stage.enemy(i).add_buff(rounds[round][i]);
        Shot(fmt::format("buffs_{}", round + 1), 0.7f);
    }
}

TEST_F(Tour, BossAttacks) {
    const BattleStage stage(LaunchToHall(), BattleStage::kOfflineSingle);
    BattleAnimalBoss& boss = BattleStage::SummonBoss({-5, 1});
    boss.player.is_ai = 0;
    BattleStage::Place(stage.enemy(0), {-2, -2});
    for (const int skill_id : {400201, 400301}) {
        game().StepSeconds(2);
        Cast(boss, skill_id, {0, 0});
        Shot(fmt::format("boss_{}", skill_id), 0.65f);
    }
}

TEST_F(Tour, Brawl) {
    engine::Random::Seed(1);
    const BattleStage stage(LaunchToHall(), BattleStage::kOfflineSingle);
    PickUpSkill(game(), kFlurryGift);
    BattleStage::SummonBoss({-6.5f, 1}).player.is_ai = 0;
    const Vec2 places[] = {{5.5f, 2}, {3.5f, -3}, {-3, -3.5f}, {-2.5f, 3.5f}, {2, 5}};
    for (int i = 0; i < std::ssize(places); ++i) BattleStage::Place(stage.enemy(i), places[i]);
    const std::pair<int, Vec2> pick_ups[] = {
        {0, {-1, -2}}, {0, {0.5f, -4}}, {0, {7, -1}}, {1, {-6, 6}}, {208, {5.5f, 6}}};
    for (const auto& [item, place] : pick_ups) Drop(item, place);

    // The casts are staggered to be under way together. At the shot the snowman and the campfire
    // are 1.87 seconds old, the dizzy bomb 0.87, and the flurry and the snowball 0.42.
    stage.enemy(3).add_power(BattlePlayers::POWERUP);
    Cast(stage.enemy(3), skill_ids::kSnowman, {});
    Arm(stage.enemy(2), kCampfire);
    Cast(stage.enemy(2), kCampfire, {3, -3});
    game().StepSeconds(1);
    Arm(stage.enemy(0), kDizzyBomb);
    Cast(stage.enemy(0), kDizzyBomb, {3.5f, -3});
    game().StepSeconds(0.45f);
    // Only the cost is set here, as the player got its skill from PickUpSkill above.
    stage.me().player.cost = 2 * BattlePlayers::POWERUP;
    Cast(stage.me(), kFlurry, {5.5f, 2});
    Cast(stage.enemy(4), kSnowball, {-6.5f, 1});
    Shot("brawl", 0.42f);
}

}  // namespace
}  // namespace test
