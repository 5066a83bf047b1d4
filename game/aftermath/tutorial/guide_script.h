#pragma once

#include <set>

#include "game/aftermath/tutorial/guide_actions.h"
#include "game/aftermath/tutorial/guide_conditions.h"
#include "game/aftermath/tutorial/guide_stage.h"
#include "game/aftermath/tutorial/new_player_guide.h"

namespace game {

/// The tutorial's step machine. A step sets its stage and plays its child steps in turn: each runs its
/// actions, then waits for its conditions. A step that fails is played again from its first child.
/// It sits on the display's object, and so ends with it.
class GuideScript : public Component {
public:
    explicit GuideScript(BattlePanel& hud);

    /// One frame. False when no step is left.
    bool Update();
    /// Removes the marks, trails and markers. Hidden, blocked and masked widgets stay as they are.
    void Fini();

    GuidePosition position() const;

private:
    const guide_step* get_nearest_guide() const;
    /// Null past the step's last child.
    const guide_step_info* current_child() const { return current_guide->steps.Find(child_); }

    void InitGuide(const guide_step& step);
    void init_current_step_guide();
    void check_guide();
    void OfferRestart();
    void next_step();
    void RepeatStep();
    void LeaveStep();
    void ClearOverlays();
    void ForgetChild();

    BattlePanel& hud_;
    GuideStage stage_;
    GuideActions actions_;
    GuideConditions conditions_;

    OrderedMap<int, guide_step> guide_steps;
    std::set<int> entered_;  ///< The steps that are running or finished.
    const guide_step* current_guide = nullptr;
    int child_ = 0;

    bool ReBackStep = false;    ///< The step has failed, and the prompt is still to come.
    bool IsWait = false;        ///< The restart prompt is showing.
    bool IsReStart = false;     ///< The player has confirmed it.
    bool knocked_out_ = false;  ///< The player fell while a condition was open.
};

}  // namespace game
