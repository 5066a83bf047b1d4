/*
 * Shows a text with a falling count, once a second, with an optional sound. Each step writes the
 * label, replays its fade and sets a timer for the next step, until the count runs out or
 * wave_state is cleared.
 */
#include "game/battle_view/hud/boss_warning.h"

#include "engine/core/replace_all.h"

namespace game {
namespace {

/// A timer cannot re-arm itself, so each second has its own.
std::string TimerName(int count) { return fmt::format("PlayerBossWarning{}", count); }

}  // namespace

BossWarning::BossWarning(BattlePanel& hud)
    : hud_(hud), tips_label_(hud.Get<Label>("top/tips")), tips_(hud.Get<TweenAlpha>("top/tips")) {}

void BossWarning::show_boss_tips(const std::string& text, int count, bool sound) {
    // The waiting timer is named after the old count, so it has to go before that count is
    // overwritten.
    BattlePanel::RemoveTimer(TimerName(total_sound_times));
    boss_tips = text;
    total_sound_times = count;
    boss_sound = sound;
    wave_state = true;
    PlayTimesForLabel();
}

void BossWarning::PlayTimesForLabel() {
    if (!wave_state || total_sound_times < 1) return;
    if (boss_sound) hud_.PlaySound("boss_warning");
    tips_label_->SetText(engine::ReplaceAll(boss_tips, "{0}", std::to_string(total_sound_times)));
    tips_->Play();
    // From 3, the label shows 3 and the timer is named for 2; after showing 1 the count is 0 and
    // no timer follows.
    if (--total_sound_times > 0)
        hud_.AddTimer(
            TimerName(total_sound_times), [this] { PlayTimesForLabel(); }, 1);
}

void BossWarning::EndPast(int seconds_left) {
    // The count on screen is one above the next.
    if (!wave_state || total_sound_times + 1 <= seconds_left) return;
    ClosePlayertime();
    tips_->SetEnabled(false);
    tips_label_->SetText("");
}

}  // namespace game
