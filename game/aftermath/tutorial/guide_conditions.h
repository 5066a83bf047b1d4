#pragma once

#include <set>
#include <vector>

#include "game/data/tables/guide_tables.h"

namespace game {

class BattlePanel;
class GuideActions;
class GuideStage;

/// What one check of a child step found.
struct GuideVerdict {
    bool allcomplete = true;  ///< No condition is open.
    bool failed = false;      ///< One failed the step just now.
};

/// Tests the rows of `t_guide_condition`, and remembers those of the running child step that have been met.
/// A row that names a missing object is logged and counts as met.
class GuideConditions {
public:
    GuideConditions(BattlePanel& hud, const GuideStage& stage, GuideActions& actions)
        : hud_(hud), stage_(stage), actions_(actions) {}

    GuideVerdict Check(const std::vector<t_guide_condition>& conditions);
    /// A child step has been left: time, levels and talents count from now.
    void Reset();

    /// The ids of the conditions that were met, or that failed.
    const std::set<int>& met() const { return current_step_complete_; }

private:
    enum class Outcome { kIgnored, kOpen, kMet, kFailed };
    struct OldState {
        int level = 0;
        int talent_point = 0;  ///< The number of talents held.
    };

    static Outcome MetIf(bool holds) { return holds ? Outcome::kMet : Outcome::kOpen; }

    void IsComplete(const t_guide_condition& gd, GuideVerdict& verdict);
    Outcome Test(const t_guide_condition& gd);
    Outcome TestPlace(const t_guide_condition& gd);
    Outcome TestHits(const t_guide_condition& gd);
    Outcome TestGrowth(const t_guide_condition& gd);
    Outcome TestState(const t_guide_condition& gd);
    static Outcome TestBossInView();

    bool WasClicked(const t_guide_condition& gd) const;
    /// Shows the seconds left; true when none are.
    bool CountDown(int seconds);
    Outcome CountUp(int hits, int wanted);
    int ElapsedMs() const;
    void RegrantSkill(const t_guide_condition& gd);
    void ExtendForLevelUp(const t_guide_condition& gd);

    BattlePanel& hud_;
    const GuideStage& stage_;
    GuideActions& actions_;

    std::set<int> current_step_complete_;
    std::vector<t_guide_condition> extraList;  ///< Added while the child step runs; tested every time.
    OldState old_state;
    int last_zhen = 0;  ///< The frame from which time counts; the first child counts from the battle's.
    bool sk_relation = false;  ///< A lost skill is on its way back.
};

}  // namespace game
