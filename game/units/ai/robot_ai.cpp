#include "game/battle/battle_grid.h"
#include "game/data/tables/config.h"
#include "game/units/ai/steering.h"
#include "game/units/battle_player_ai.h"
#include "game/units/guid.h"

namespace game {
namespace {

/// A robot's `ai_state`. The values travel in snapshots.
enum RobotState {
    kIdle = 0,
    kDead = 1,
    kHealing = 2,  ///< As a snowman; `totalZhen` is the percentage of hit points at which it stops.
    kSheltering = 3,
    kPatrolling = 4,
    kChasing = 5,
    kStanding = 6,
};

/// A robot decides on an attack once in this many frames.
constexpr int kAttackCadence = 9;
/// A robot backs away from a target that is no farther than this.
constexpr std::int64_t kPersonalSpace = 15000;
constexpr int kLowHealthPercent = 30;
/// Guids above this count as humans. So do those of penguins.
constexpr std::uint64_t kHighestRobotGuid = 100;

/// A draw in 0..100, both included.
int DrawPercent() { return BattleOperation::random(0, 101); }

int DrawHealingGoal() { return BattleOperation::random(50, 101); }

/// Enters a state that has no attacks of its own, or follows one.
void Restart(battle_player& robot, RobotState state, int total = 0) {
    robot.EnterAiState(state, total);
    robot.attackZhen = 0;
}

void ToggleSnowman(BattleAnimalPlayer& bp) { BattlePlayers::Release1(bp, skill_ids::kSnowman, 0, 0, 0); }

bool TryToBecomeSnowman(BattleAnimalPlayer& bp) {
    if (BattlePlayerAI::IsCd(bp, Config::get_t_skill(skill_ids::kSnowman, 1))) return false;
    ToggleSnowman(bp);
    return bp.player.is_xueren;
}

/// Keeps the state and the snowman form in step. True when that took the robot's turn.
bool RunSnowmanStates(BattleAnimalPlayer& bp) {
    battle_player& robot = bp.player;
    const bool in_snowman_state = robot.ai_state == kHealing || robot.ai_state == kSheltering;
    if (!robot.is_xueren) {
        if (in_snowman_state) Restart(robot, kIdle);
        return in_snowman_state;
    }
    if (!in_snowman_state) {
        Restart(robot, kHealing, DrawHealingGoal());
    } else if (robot.ai_state == kHealing ? bp.hp_percent() >= robot.totalZhen : robot.totalZhen == 0) {
        Restart(robot, kIdle);
        ToggleSnowman(bp);
    } else if (robot.ai_state == kSheltering) {
        --robot.totalZhen;
    }
    return true;
}

void RunAttackCadence(BattleAnimalPlayer& bp, const t_ai_attr& temper, int mood) {
    battle_player& robot = bp.player;
    if (robot.attackZhen == 0 && mood < temper.attack_p) {
        if (robot.re_pre >= 1 || mood >= temper.charge_attack_p) {
            BattlePlayerAI::AttackCheck(bp);
        } else if (robot.re_pre == 0) {
            BattlePlayers::PreRelease1(bp, 1);
        }
    }
    const bool is_counting = robot.attackZhen >= 0 && robot.attackZhen < kAttackCadence - 1;
    robot.attackZhen = is_counting ? robot.attackZhen + 1 : 0;
}

/// True while a patrol, chase or stand goes on.
bool ContinueActivity(BattleAnimalPlayer& bp) {
    battle_player& robot = bp.player;
    const bool is_walking = robot.ai_state == kPatrolling || robot.ai_state == kChasing;
    if (!is_walking && robot.ai_state != kStanding) return false;
    const bool has_arrived = is_walking && BattlePlayerAI::IsCloseTargetPoint(bp);
    if (!has_arrived && robot.totalZhen >= 1) {
        --robot.totalZhen;
        return true;
    }
    if (has_arrived && robot.ai_state == kPatrolling) robot.SetHome(robot.ai_goal());
    robot.EnterAiState(kIdle);
    return false;
}

void Stand(BattleAnimalPlayer& bp, const t_ai_attr& temper) {
    bp.player.EnterAiState(kStanding,
                           kFramesPerSecond * BattleOperation::random(temper.stand_min, temper.stand_max));
    Halt(bp);
    if (bp.player.re_pre >= 1) BattlePlayers::PreRelease1(bp, 0);
}

/// Those of the units that `prefer` takes, or all of them when it takes none.
template <typename Predicate>
std::vector<BattleAnimal*> Preferred(std::vector<BattleAnimal*> units, Predicate prefer) {
    const auto is_passed_over = [&](const BattleAnimal* unit) {
        return !prefer(GuidNumber(unit->animal.guid));
    };
    if (!std::ranges::all_of(units, is_passed_over)) std::erase_if(units, is_passed_over);
    return units;
}

void ChaseWeakest(BattleAnimalPlayer& bp, std::vector<BattleAnimal*> enemies) {
    enemies = Preferred(std::move(enemies), [](std::uint64_t guid) { return guid > kHighestRobotGuid; });
    BattlePlayerAI::bubblingHp(enemies);
    const WorldPoint target = enemies.front()->animal.position();
    bp.player.EnterAiState(kChasing, BattleOperation::random(20, 25), target);
    const bool is_too_close = SquaredDistance(bp, target) <= kPersonalSpace * kPersonalSpace;
    BattlePlayers::Move1(bp, HeadingTo(bp, target) + (is_too_close ? 180 : 0));
}

void Patrol(BattleAnimalPlayer& bp) {
    const WorldPoint goal = BattleOperation::GetAccessPatrolPoint(bp);
    bp.player.EnterAiState(kPatrolling, BattleOperation::random(20, 27), goal);
    WalkTowards(bp, goal);
}

/// Meteors are the effect rows 2009...; one numbered 2009xx01 only warns of the row that it links to.
bool IsUnderMeteor(const BattleAnimalPlayer& bp, const battle_effect& be) {
    const std::string id = std::to_string(be.effect.id);
    if (!id.starts_with("2009") || be.effect.re_guid == bp.player.guid || be.effect.camp == bp.player.camp)
        return false;
    const bool is_warning = id.size() == 8 && id.ends_with("01");
    const t_skill_effect* linked = is_warning ? Config::get_t_skill_effect(be.row.link_effect) : nullptr;
    const double radius =
        bp.ur() + (linked ? *linked : be.row).get_range_param(*be.re_bp, be.effect.pre_zhen);
    return radius * radius >= static_cast<double>(SquaredDistance(bp, be.position()));
}

}  // namespace

void BattlePlayerAI::NewRobotAI(BattleAnimalPlayer& bp) {
    battle_player& robot = bp.player;
    if (robot.hp < 1) {
        if (robot.ai_state != kDead) Restart(robot, kDead);
        return;
    }
    if (robot.ai_state == kDead) Restart(robot, kIdle);
    const t_ai_attr* temper = Config::get_t_ai_attr(robot.is_ai);
    if (!temper) return;

    // One draw serves every choice of this frame: attacking, charging and standing.
    const int mood = DrawPercent();
    if (temper->talent_p == 1) auto_add_talent(bp);
    if (RunSnowmanStates(bp)) return;
    RunAttackCadence(bp, *temper, mood);
    if (ContinueActivity(bp) || AvoidMeteor(bp) || ChangeSnowState(bp) || robot.ai_state != kIdle) return;

    if (mood < temper->stand_p) return Stand(bp, *temper);
    std::vector<BattleAnimal*> enemies = FindOtherPlayers(bp);
    if (enemies.empty()) return Patrol(bp);
    ChaseWeakest(bp, std::move(enemies));
}

void BattlePlayerAI::AttackCheck(BattleAnimalPlayer& bp) {
    std::vector<BattleAnimal*> enemies = FindOtherPlayers(bp);
    if (enemies.empty()) return;
    const bool wants_human = DrawPercent() <= Config::t_ai_attrs.at(bp.player.is_ai).attack_player_p;
    enemies = Preferred(std::move(enemies),
                        [=](std::uint64_t guid) { return (guid >= kHighestRobotGuid) == wants_human; });
    ReleaseAt(bp, GetMaxAttackDis(bp).skill_id, enemies.front()->animal.position());
    BattlePlayers::PreRelease1(bp, 0);
}

bool BattlePlayerAI::AvoidMeteor(BattleAnimalPlayer& bp) {
    const auto is_danger = [&bp](int tid) {
        const auto found = BattlePlayers::effects.find(tid);
        return found != BattlePlayers::effects.end() && IsUnderMeteor(bp, found->second);
    };
    // The cells around the robot's own.
    constexpr int kLookout = 5;
    if (std::ranges::none_of(BattleGrid::get_tids(grid_type::et_effect, bp.player.x, bp.player.y, kLookout),
                             is_danger)) {
        return false;
    }
    if (DrawPercent() >= Config::t_ai_attrs.at(bp.player.is_ai).fire_p || !TryToBecomeSnowman(bp))
        return false;
    Restart(bp.player, kSheltering, BattleOperation::random(60, 130));
    Halt(bp);
    return true;
}

bool BattlePlayerAI::ChangeSnowState(BattleAnimalPlayer& bp) {
    // Drawn even when the robot is healthy.
    const int reluctance = BattleOperation::random(50, 100);
    if (bp.hp_percent() > kLowHealthPercent || bp.player.is_ai < 1) return false;
    if (reluctance >= Config::t_ai_attrs.at(bp.player.is_ai).snow_p || !TryToBecomeSnowman(bp)) return false;
    Restart(bp.player, kHealing, DrawHealingGoal());
    Halt(bp);
    return true;
}

void BattlePlayerAI::auto_add_talent(BattleAnimalPlayer& bp) {
    if (bp.player.talent_point <= 0 || Config::t_talents.empty()) return;
    std::vector<int> ids;
    for (const auto& [id, talent] : Config::t_talents) ids.push_back(id);
    std::ranges::sort(ids);
    BattlePlayers::Talent1(bp, ids[BattleOperation::random(0, std::ssize(ids))]);
}

}  // namespace game
