/*
 * Decides whether a tutorial step is complete, failed or still open. Check tests each row through
 * Test, which picks a test by type, and IsComplete gathers the outcomes into one verdict and
 * remembers the settled rows. Reset has to run at the start of a step: it records the level, the
 * talents and the frame that the later tests compare with. The time limits and the skill's return
 * share the one clock in last_zhen.
 */
#include "game/aftermath/tutorial/guide_conditions.h"

#include <algorithm>
#include <cmath>

#include "game/aftermath/tutorial/guide_actions.h"
#include "game/aftermath/tutorial/guide_kinds.h"
#include "game/aftermath/tutorial/guide_stage.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/battle_view/scene/battle_scene.h"
#include "game/data/tables/config.h"
#include "game/units/battle_player_ai.h"

namespace game {
namespace {

// The `type_child_id`s of the types that have them.
enum PlaceTest { kPlayerArrived = 1, kRobotRanAway = 2 };
// The numbers come from the table rows, so the order must not change. The three `kLast` tests look
// at the latest hit, the three counts at the running totals.
enum HitTest { kLastPlain = 1, kChargedCount, kSkillCount, kLastThrow, kLastSkill, kThrowCount };
enum GrowthTest {
    // The value 2 has no test here, and TestGrowth ignores it.
    kHoldsSkill = 1,
    kEnergyAtLeast = 3,
    kLevelledUp,
    kSkillMastered,
    kNewTalent,
    kEnergyAtMost
};
enum StateTest { kHurt = 1, kVoiceEnded, kAlways, kSnowman };

/// Indexes into `attack_num`; `attack_state` is one more.
enum HitKind { kPlain, kCharged, kSkill };

constexpr int kDefaultReach = 5000;
constexpr int kTopSkillLevel = 3;
constexpr int kRegrantAfterMs = 4500;

battle_player& Me() { return BattlePlayers::me->player; }
// A plain hit is index 0 and state 1, a charged one 1 and 2, a skill 2 and 3.
bool WasLastHitBy(const BattleAnimal& robot, HitKind kind) { return robot.attack_state == kind + 1; }
void Halt(BattleAnimalPlayer* robot) { BattlePlayerAI::set_ai_attribute(robot, 0, 0); }

bool IsFarther(WorldPoint a, WorldPoint b, int distance) {
    return BattleOperation::check_distance(a.x, a.y, b.x, b.y, distance);
}

}  // namespace

GuideVerdict GuideConditions::Check(const std::vector<t_guide_condition>& conditions) {
    GuideVerdict verdict;
    for (const t_guide_condition& gd : conditions) {
        // A settled row is not tested again, so a level once gained or a button once clicked keeps
        // counting after the moment has passed.
        if (!current_step_complete_.contains(gd.id)) IsComplete(gd, verdict);
    }
    // Runs second, so that a row added by a level-up in the loop above is tested in the same check
    // and can keep the step open. These rows share the id of the row that added them, which is
    // already settled, so the filter above would skip them all.
    for (const t_guide_condition& gd : extraList) IsComplete(gd, verdict);
    return verdict;
}

void GuideConditions::Reset() {
    // The baseline for kLevelledUp and kNewTalent, which ask for a gain within this step.
    old_state = {Me().level, static_cast<int>(Me().talent_id.size())};
    current_step_complete_.clear();
    extraList.clear();
    last_zhen = BattlePlayers::zhen;
    sk_relation = false;
}

void GuideConditions::IsComplete(const t_guide_condition& gd, GuideVerdict& verdict) {
    const Outcome outcome = Test(gd);
    // An ignored row neither holds the step open nor is remembered, so an unknown type cannot
    // block the tutorial.
    if (outcome == Outcome::kOpen) verdict.allcomplete = false;
    if (outcome == Outcome::kFailed) verdict.failed = true;
    // A failure is settled too, so a row from the step's own list reports it in one verdict and
    // not in the following ones.
    if (outcome == Outcome::kMet || outcome == Outcome::kFailed) current_step_complete_.insert(gd.id);

    const bool counts_skill_hits = gd.type == guide_test::kHits && gd.type_child_id == kSkillCount;
    if (counts_skill_hits && !verdict.allcomplete) RegrantSkill(gd);
}

GuideConditions::Outcome GuideConditions::Test(const t_guide_condition& gd) {
    switch (gd.type) {
        case guide_test::kPlace:
            return TestPlace(gd);
        case guide_test::kHits:
            return TestHits(gd);
        case guide_test::kGrowth:
            return TestGrowth(gd);
        case guide_test::kState:
            return TestState(gd);
        case guide_test::kClick:
            return MetIf(WasClicked(gd));
        case guide_test::kClickOrSilence:
            return MetIf(WasClicked(gd) || !hud_.IsGuideSpeaking());
        case guide_test::kSurvive:
            // The clock is read before the player's health, so dying in the very check in which
            // the time runs out still counts as surviving.
            if (CountDown(gd.param_int)) return Outcome::kMet;
            return Me().hp <= 0 ? Outcome::kFailed : Outcome::kOpen;
        case guide_test::kBossInView:
            return TestBossInView();
        case guide_test::kBossDown:
            return MetIf(!BattlePlayers::BossIsActive());
        case guide_test::kBuff:
            return MetIf(BattleOperation::table_has(Me().buffs, gd.param_int));
        default:
            return Outcome::kIgnored;
    }
}

GuideConditions::Outcome GuideConditions::TestPlace(const t_guide_condition& gd) {
    if (gd.type_child_id == kPlayerArrived) {
        // The limit is optional, and it comes before the arrival: reaching the place once the time
        // is up is a failure.
        if (gd.param_int > 0 && CountDown(gd.param_int)) return Outcome::kFailed;
        const guid_step_info* target = stage_.Require(gd.param1);
        const int reach = gd.param2 < 1 ? kDefaultReach : gd.param2;
        // A missing target counts as reached, so that a wrong row does not hold the step open
        // forever.
        return MetIf(!target || !IsFarther(Me().position(), target->point, reach));
    }
    if (gd.type_child_id != kRobotRanAway) return Outcome::kIgnored;
    BattleAnimalPlayer* robot = stage_.RequireRobot(gd.param_int);
    // The step stays open while the robot is within param3 of its starting point. Once it is
    // farther away, or if there is no such robot, the row is met and the robot's orders are
    // cleared.
    if (robot && !IsFarther(robot->player.position(), {robot->ori_x, robot->ori_y}, gd.param3))
        return Outcome::kOpen;
    Halt(robot);
    return Outcome::kMet;
}

GuideConditions::Outcome GuideConditions::TestHits(const t_guide_condition& gd) {
    // Unknown tests are turned away before the robot is looked up, since a missing robot counts as
    // met. It also leaves kThrowCount as the one case for the default below.
    if (gd.type_child_id < kLastPlain || gd.type_child_id > kThrowCount) return Outcome::kIgnored;
    const BattleAnimalPlayer* robot = stage_.RequireRobot(gd.param_int);
    if (!robot) return Outcome::kMet;
    const auto& hits = robot->attack_num;
    switch (gd.type_child_id) {
        case kLastPlain:
            return MetIf(WasLastHitBy(*robot, kPlain));
        case kLastThrow:
            // A throw is either a plain or a charged hit.
            return MetIf(WasLastHitBy(*robot, kPlain) || WasLastHitBy(*robot, kCharged));
        case kLastSkill:
            return MetIf(WasLastHitBy(*robot, kSkill));
        case kChargedCount:
            return CountUp(hits[kCharged], gd.param1);
        case kSkillCount:
            return CountUp(hits[kSkill], gd.param1);
        default:
            // With 2 plain and 3 charged hits the total is 5, which meets a wanted 5.
            return CountUp(hits[kPlain] + hits[kCharged], gd.param1);
    }
}

GuideConditions::Outcome GuideConditions::TestGrowth(const t_guide_condition& gd) {
    switch (gd.type_child_id) {
        case kHoldsSkill:
            return MetIf(Me().skill_id == gd.param_int);
        case kSkillMastered:
            return MetIf(Me().skill_level == kTopSkillLevel);
        case kEnergyAtLeast:
            return MetIf(Me().cost >= gd.param_int * BattlePlayers::POWERUP);
        case kEnergyAtMost:
            return MetIf(Me().cost <= gd.param_int * BattlePlayers::POWERUP);
        case kNewTalent:
            return MetIf(std::ssize(Me().talent_id) > old_state.talent_point);
        case kLevelledUp:
            if (Me().level <= old_state.level) return Outcome::kOpen;
            // Here param_int is the type of a further condition, so 0 means that the new level
            // alone is enough.
            if (gd.param_int >= 1) ExtendForLevelUp(gd);
            return Outcome::kMet;
        default:
            return Outcome::kIgnored;
    }
}

GuideConditions::Outcome GuideConditions::TestState(const t_guide_condition& gd) {
    switch (gd.type_child_id) {
        case kHurt:
            // The percentage is cut to a whole number: 101 of 200 health gives 50, which already
            // meets a param3 of 50.
            if (Me().hp * 100 / BattlePlayers::me->attr->max_hp() > gd.param3) return Outcome::kOpen;
            Halt(stage_.RequireRobot(gd.param_int));
            return Outcome::kMet;
        case kVoiceEnded:
            return MetIf(!hud_.IsGuideSpeaking());
        case kAlways:
            return Outcome::kMet;
        case kSnowman:
            if (gd.param_int != 0 && gd.param_int != 1) return Outcome::kIgnored;
            // A param_int of 1 waits for the player to become a snowman, 0 for the player to stop
            // being one.
            return MetIf(Me().is_xueren == (gd.param_int == 1));
        default:
            return Outcome::kIgnored;
    }
}

GuideConditions::Outcome GuideConditions::TestBossInView() {
    // A boss that is gone can no longer come into view, so the step fails instead of waiting.
    if (!BattlePlayers::BossIsActive()) return Outcome::kFailed;
    const UnitView* view = Battle::scene().ViewOf(*BattlePlayers::Boss);
    return MetIf(view && view->model->CheckScreenVis());
}

bool GuideConditions::WasClicked(const t_guide_condition& gd) const {
    // The row may list several buttons, as the clicked name just has to occur in its text. Without
    // the first test, having no click at all would match every row, since an empty string is found
    // in any text.
    return !hud_.click_btn_name.empty() && gd.param_string.find(hud_.click_btn_name) != std::string::npos;
}

bool GuideConditions::CountDown(int seconds) {
    // With a limit of 10 s and 7200 ms gone, 2800 ms are left and the display shows 3. Rounding up
    // keeps it at 1 until the time has really run out.
    const int left_ms = std::max(seconds * 1000 - ElapsedMs(), 0);
    hud_.DrawCalTime(static_cast<int>(std::ceil(static_cast<float>(left_ms) / 1000)));
    return left_ms == 0;
}

GuideConditions::Outcome GuideConditions::CountUp(int hits, int wanted) {
    hud_.DrawCalSum(hits, wanted);
    return MetIf(hits >= wanted);
}

int GuideConditions::ElapsedMs() const { return BattlePlayers::MsSince(last_zhen); }

/// A skill is used up even by a miss. Waiting for the next one restarts the child step's clock.
void GuideConditions::RegrantSkill(const t_guide_condition& gd) {
    if (Me().skill_id != 0) return;
    // The first check without a skill starts the clock, and a later one, more than 4.5 s on, hands
    // the skill out again. Clearing the flag then readies the next round.
    if (!sk_relation) {
        sk_relation = true;
        last_zhen = BattlePlayers::zhen;
    } else if (ElapsedMs() > kRegrantAfterMs) {
        Me().skill_id = gd.param2;
        // The skill starts again from its first level, with the energy that the row names.
        Me().skill_level = 1;
        Me().cost = gd.param3 * BattlePlayers::POWERUP;
        sk_relation = false;
    }
}

void GuideConditions::ExtendForLevelUp(const t_guide_condition& gd) {
    extraList.push_back(
        {.id = gd.id, .guide_id = gd.guide_id, .type = gd.param_int, .param_string = gd.param_string});
    const auto* group = Config::get_t_guide_init(gd.param1);
    if (!group) return;
    // Copied by value, because the ids are overwritten below and the table's own rows must keep
    // theirs.
    for (t_guide_init action : *group) {
        // Trails and markers that the action puts up are filed under the condition's id.
        action.id = gd.id;
        action.guide_id = gd.guide_id;
        actions_.InitStepGuide(action);
    }
}

}  // namespace game
