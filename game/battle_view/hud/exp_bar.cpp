/*
 * Moves the experience bar towards the latest position at a fixed step per frame and lets a sprite
 * flare up and fade beside it. Gain sets the target, and UpdateExpProgress advances both movements
 * until each has finished. Level and fraction share one number, so a gain across a level simply
 * runs on and the bar wraps.
 */
#include "game/battle_view/hud/exp_bar.h"

#include "game/battle/battle_operation.h"

namespace game {
namespace {

// A full level takes about 100 frames, whatever their length.
constexpr double kLevelsPerFrame = 0.01;

// Whiteness, and its change in a second.
constexpr float kPlain = 1;
constexpr float kPeak = 10;
// At these rates the rise from 1 to 10 takes 0.45 seconds and the way back about 0.56.
constexpr float kBrightening = 20;
constexpr float kFading = -16;

}  // namespace

ExpBar::ExpBar(Object& bar, Label& level)
    : exp_(bar.Get<ProgressBar>()), glow_(bar.Get<Sprite>("expft")), level_(level) {
    Reset(1, 0);
}

void ExpBar::ShowLevel(int level) {
    level_->SetText(fmt::format("{} {}", ScriptText("BattlePanel_004"), level));
}

void ExpBar::Reset(int level, double fraction) {
    Stop();
    get_max_white_ = false;
    current_pos_ = end_pos_ = level + fraction;
    glow_->SetWhiteness(kPlain);
    exp_->SetValue(static_cast<float>(fraction));
}

void ExpBar::Gain(double old_exp, double new_exp, bool glow) {
    exp_change_state_ = true;
    // A gain without glow does not put out one that is still running.
    light_state_ |= glow;
    SetProgress(old_exp, new_exp);
}

void ExpBar::Stop() { exp_change_state_ = light_state_ = false; }

void ExpBar::SetProgress(double old_exp, double new_exp) {
    // The target moves forward only; going back takes a Reset.
    if (old_exp != new_exp && end_pos_ < new_exp) end_pos_ = new_exp;
}

void ExpBar::UpdateExpProgress() {
    if (!exp_change_state_) return;
    UpdateExpLighting();
    UpdateExp();
    if (!light_state_ && current_pos_ == end_pos_) exp_change_state_ = false;
}

void ExpBar::UpdateExpLighting() {
    if (!light_state_) return;
    if (glow_->whiteness() >= kPeak) get_max_white_ = true;
    const float whiteness =
        glow_->whiteness() + (get_max_white_ ? kFading : kBrightening) * Time::real_delta();
    glow_->SetWhiteness(std::max(whiteness, kPlain));
    if (get_max_white_ && whiteness <= kPlain) light_state_ = get_max_white_ = false;
}

void ExpBar::UpdateExp() {
    // A step may overshoot the target, so the position is set to it exactly; the equality test in
    // UpdateExpProgress relies on that.
    if (end_pos_ <= current_pos_) {
        current_pos_ = end_pos_;
        return;
    }
    exp_->SetValue(GetPercent(current_pos_));
    current_pos_ += kLevelsPerFrame;
}

float ExpBar::GetPercent(double num) {
    const int hundredths = BattleOperation::toInt(num * 100);
    // Position 3.5 gives 350, then 50, then 0.5; a whole level gives 0, an empty bar.
    return (hundredths < 0 ? hundredths : hundredths % 100) / 100.0f;
}

// Measured from the bar's middle: 0.75 of a bar 200 wide ends at 50.
Vec2 ExpBar::FillEdge() const { return {(exp_->value() - 0.5f) * object().Get<Widget>().size().x, 0}; }

}  // namespace game
