/*
 * Writes the battle's time, tally and connection readouts into their labels. `Refresh` derives the
 * time left from the battle's frame counter and hands it to `time_stage`, which runs the closing
 * countdown. `Update` keeps a timer of its own for latency and frame rate, which change only every
 * `kReadoutPeriod` seconds.
 */
#include "game/battle_view/hud/hud_clock.h"

#include <algorithm>

#include "game/battle/battle_operation.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/hud_texts.h"
#include "game/data/self.h"
#include "game/flow/game_manager.h"
#include "game/net/link_names.h"
#include "game/net/network_manager.h"

namespace game {
namespace {

constexpr int kCountdownSeconds = 120;
constexpr int kFinalSeconds = 10;

}  // namespace

int HudClock::SecondsLeft() {
    // Counted in battle frames, with `turnTime` in minutes: a `turnTime` of 8 without `exTime`
    // starts at 480 seconds and, 15 seconds' worth of frames later, gives 465. Past the end it
    // stays at 0.
    const double frames = Battle::exTime + Battle::turnTime * 60 * kFramesPerSecond - BattlePlayers::zhen;
    return BattleOperation::toInt(std::max(frames, 0.0) / kFramesPerSecond);
}

HudClock::HudClock(BattlePanel& hud)
    : hud_(hud),
      mb_panel_(hud.Child("topright/mb")),
      setting_panel_(hud.Child("topright/settings")),
      time_(mb_panel_->Get<Label>("time")),
      kill_(mb_panel_->Get<Label>("kill")),
      die_(mb_panel_->Get<Label>("die")),
      ping_(hud.Get<Label>("topright/netfps_panel/label/netdelay")),
      fps_(hud.Get<Label>("topright/netfps_panel/label/fps")),
      end_fin_title_(hud.Get<Label>("top/time_panel/title")),
      end_fin_nor_label_(hud.Get<Label>("top/time_panel/title/end_time_normal")),
      end_fin_red_label_(hud.Get<Label>("top/time_panel/title/end_time_red")),
      settings_place_(setting_panel_->local_position()) {
    mb_panel_->SetActive(!Battle::is_newplayer_guide);
    // Offline the settings panel shows as well, so the tally moves to the marker beside it.
    if (!Battle::is_online)
        mb_panel_->SetLocalPosition(hud.Child("topright/mb_beside_settings").local_position());
    setting_panel_->SetActive(!Battle::is_online);
    hud.SetActive("topright/voice", false);
}

void HudClock::Update() {
    tick_fd_ += Time::delta();
    // `tick_fd_` starts at a full period, so the first frame already fills both labels.
    if (tick_fd_ < kReadoutPeriod) return;
    tick_fd_ = 0;
    UpdateFD();
}

void HudClock::Refresh() {
    if (!Battle::is_newplayer_guide) {
        const int seconds_left = SecondsLeft();
        time_stage(seconds_left);
        time_->SetText(ClockText(seconds_left));
        // True from 119 down to 60 seconds left, since the division is whole.
        self::IsRevisability = seconds_left / 60 == 1;
    }
    kill_->SetText(std::to_string(BattlePlayers::me->player.sha));
    die_->SetText(std::to_string(BattlePlayers::me->player.die));
}

void HudClock::Show() {
    // A panel that shows already keeps its layout, so further calls change nothing.
    if (mb_panel_->active()) return;
    mb_panel_->SetActive(true);
    setting_panel_->SetLocalPosition(settings_place_);
    setting_panel_->Get<Sprite>().SetEnabled(false);
}

void HudClock::UpdateFD() {
    ping_->SetText(PingText(LuaHelper::GetNetManager()->GetPing(kBattleLink)));
    fps_->SetText(FrameRateText(GameManager::GetFPS()));
}

void HudClock::time_stage(int seconds_left) {
    hud_.SetActive(end_fin_title_, seconds_left <= kCountdownSeconds);
    if (seconds_left > kCountdownSeconds) return;

    const bool is_final = seconds_left <= kFinalSeconds;
    hud_.SetActive(end_fin_nor_label_, !is_final);
    hud_.SetActive(end_fin_red_label_, is_final);
    hud_.SetTextKey(end_fin_title_, is_final ? "BattlePanel_028" : "BattlePanel_027");
    (is_final ? end_fin_red_label_ : end_fin_nor_label_)->SetText(ClockText(seconds_left));
    // `Refresh` comes several times within a second; remembering the second lets the sound play
    // once for each.
    if (is_final && seconds_left != end_time_play_state) {
        end_time_play_state = seconds_left;
        hud_.PlaySound("timeup");
    }
}

}  // namespace game
