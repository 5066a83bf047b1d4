/*
 * Runs the tutorial frame by frame: it picks the first step not yet entered, sets its stage, and
 * moves through its child steps as their conditions are met. Once any wait has run out, a frame
 * checks the conditions, refreshes the display and decides whether to advance, prompt or repeat.
 * Failure is carried between frames by flags, which the prompt's callback sets and a later check
 * acts on.
 */
#include "game/aftermath/tutorial/guide_script.h"

#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/data/tables/config.h"

namespace game {

GuideScript::GuideScript(BattlePanel& hud)
    : hud_(hud),
      actions_(hud, stage_),
      conditions_(hud, stage_, actions_),
      guide_steps(Config::ArrangeGuideSteps()) {}

bool GuideScript::Update() {
    if (!current_guide) {
        const guide_step* step = get_nearest_guide();
        if (!step) return false;
        InitGuide(*step);
    }
    // A step without children is left as soon as it is begun, hence the second look at
    // current_guide.
    if (!actions_.CountDownWait() && current_guide) check_guide();
    return true;
}

void GuideScript::Fini() {
    stage_.RemoveMarks();
    actions_.DestroyTrails();
    hud_.clear_new_guide();
}

GuidePosition GuideScript::position() const {
    return current_guide ? GuidePosition{current_guide->guide_id, child_} : GuidePosition();
}

const guide_step* GuideScript::get_nearest_guide() const {
    for (const auto& [number, step] : guide_steps) {
        if (!entered_.contains(number)) return &step;
    }
    return nullptr;
}

void GuideScript::InitGuide(const guide_step& step) {
    current_guide = &step;
    child_ = 1;
    entered_.insert(step.guide_id);
    stage_.Set(step.guide_id);
    init_current_step_guide();
}

void GuideScript::init_current_step_guide() {
    if (!current_child()) return LeaveStep();
    for (const t_guide_init& action : current_child()->inits) actions_.InitStepGuide(action);
}

void GuideScript::check_guide() {
    // Never null here: a step is left when its child is missing, and next_step goes on only to a
    // child that exists.
    const guide_step_info& child = *current_child();
    const GuideVerdict verdict = conditions_.Check(child.conditions);
    actions_.UpdateGUI(child.inits, conditions_.met());

    // A failed condition is not tested again, so its failure must outlast this check.
    ReBackStep |= verdict.failed;
    // Only a restart revives, and the fallen would never meet what is still open.
    if (!verdict.allcomplete && BattlePlayers::me->is_die && !knocked_out_) ReBackStep = knocked_out_ = true;

    if (IsWait || !(verdict.allcomplete || knocked_out_)) return;
    if (IsReStart) {
        RepeatStep();
    } else if (ReBackStep) {
        OfferRestart();
    } else {
        next_step();
    }
}

// Clearing ReBackStep keeps the prompt from coming twice. After a fall, knocked_out_ stays set
// until the repeat, so open conditions cannot hold it up and the same fall does not count as a new
// failure.
void GuideScript::OfferRestart() {
    ReBackStep = false;
    IsWait = true;
    hud_.ShowRestartTask({this, [this] {
                              if (BattlePlayers::me) BattlePlayers::Fuhuo(*BattlePlayers::me);
                              IsWait = false;
                              IsReStart = true;
                          }});
}

void GuideScript::next_step() {
    Battle::ch_pause = false;
    if (current_guide->steps.contains(child_ + 1)) {
        stage_.ForgetHits();
        ClearOverlays();
        ++child_;
        BattlePlayers::Stop1(*BattlePlayers::me, BattlePlayers::me->player.r);
        init_current_step_guide();
    } else {
        LeaveStep();
    }
    // Runs after the new child's actions, so its time counts from then, and the click that ended
    // the old child cannot count for the new one.
    ForgetChild();
    Battle::isPause = false;
}

void GuideScript::RepeatStep() {
    // Steps are entered in order, so once erased this is the first one not entered, and the next
    // Update sets it up again from child 1.
    entered_.erase(current_guide->guide_id);
    LeaveStep();
    ForgetChild();
}

void GuideScript::LeaveStep() {
    stage_.Clear();
    ClearOverlays();
    current_guide = nullptr;
}

void GuideScript::ClearOverlays() {
    actions_.HidePointers();
    hud_.hide_newplay_mask();
}

void GuideScript::ForgetChild() {
    conditions_.Reset();
    hud_.ResetCurrentClick();
    ReBackStep = IsWait = IsReStart = knocked_out_ = false;
}

}  // namespace game
