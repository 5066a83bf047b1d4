/*
 * Queues knockouts and shows them one after another in a single report widget. `show_kill` filters
 * and queues; `Update` fades the current report and then lets `kill_message_queue` start or time
 * the one at the front. `show_kill1` fills the widget and restarts its fade. `Prepare` goes
 * through the same widget beforehand with the contents it may show, and puts its texts back.
 */
#include "game/battle_view/hud/kill_feed.h"

#include <array>

#include "engine/scene/animator.h"
#include "engine/ui/picture_room.h"
#include "game/battle_view/hud/hud_texts.h"

namespace game {
namespace {

constexpr double kSecondsShown = 3;
constexpr double kFadeSeconds = 1;

constexpr char kKillerTeam[] = "left_role/left_team_name";
constexpr char kVictimTeam[] = "right_role/right_team_name";

bool IsBoss(const BattleAnimal& bp) { return bp.animal.type == unit_type::Boss; }

std::string SideOf(const BattleAnimal& bp) { return IsBoss(bp) ? bp.animal.name : TeamName(bp.animal.camp); }

}  // namespace

KillFeed::KillFeed(BattlePanel& hud)
    : hud_(hud),
      kill_report_(hud.Child("top/kill_report")),
      killer_name_place_(kill_report_->Child("left_role").local_position()),
      victim_name_place_(kill_report_->Child("right_role").local_position()),
      killer_face_place_(kill_report_->Child("left_face").local_position()),
      victim_face_place_(kill_report_->Child("right_face").local_position()) {}

// Drops the waiting reports only; one already on screen keeps its remaining time and fades as
// usual.
void KillFeed::Reset() {
    kill_report_->Child("left_role").SetLocalPosition(killer_name_place_);
    kill_report_->Child("right_role").SetLocalPosition(victim_name_place_);
    for (const char* team : {kKillerTeam, kVictimTeam}) kill_report_->Child(team).SetActive(IsTeamBattle());
    kill_message_queue_.clear();
}

void KillFeed::show_kill(BattleAnimal& bp, BattleAnimal& re_bp, int lsha) {
    if (BattlePlayers::jiasu || bp.as_monster() || re_bp.as_monster()) return;
    add_kill_queue(bp, re_bp, lsha);
}

void KillFeed::add_kill_queue(BattleAnimal& bp, BattleAnimal& re_bp, int lsha) {
    // Shared ownership keeps both units alive until their report has been shown, even if they
    // leave the battle first.
    kill_message_queue_.push_back(
        {bp.shared_from_this(), re_bp.shared_from_this(), PortraitOf(bp), PortraitOf(re_bp), lsha});
}

void KillFeed::Update() {
    // Fading comes first, so a report started in this call stays at full alpha for its first
    // frame.
    Fade();
    kill_message_queue();
}

void KillFeed::Fade() {
    if (kill_show_time_ <= 0) return;
    kill_show_time_ -= Time::delta();
    kill_report_->SetActive(kill_show_time_ > 0);
    // The quotient drops below 1 only in the last `kFadeSeconds`: 2.5 seconds left give 2.5, and
    // 0.4 give 0.4.
    ui::SetAlpha(*kill_report_, static_cast<float>(kill_show_time_ / kFadeSeconds));
}

void KillFeed::kill_message_queue() {
    if (kill_message_queue_.empty()) return;
    kill_message_unit& kill = kill_message_queue_.front();
    // A time of 0 marks a report that has not been shown yet.
    if (kill.cur_time == 0) show_kill1(kill);
    kill.cur_time += Time::real_delta();
    // The next report starts with the next `Update`. This clock runs in real time, while the fade
    // follows `Time::delta`.
    if (kill.cur_time >= kSecondsShown) kill_message_queue_.pop_front();
}

void KillFeed::show_kill1(const kill_message_unit& kill) {
    const BattleAnimal& killer = *kill.re_bp;
    const BattleAnimal& victim = *kill.bp;
    Object& report = *kill_report_;
    report.SetActive(true);
    report.Get<engine::Animator>().Restart();
    ui::SetAlpha(report, 1);
    kill_show_time_ = kSecondsShown;

    Object& portraits = report.Child("tx");
    // The widget is reused, so the portraits of the report before have to go.
    portraits.DestroyChildren();
    AddPortrait(kill.re_bp_avatar, portraits, killer_face_place_);
    // The victim's portrait gets another background than the killer's; a role without a portrait
    // leaves its side empty.
    if (const Ref<Object> portrait = AddPortrait(kill.bp_avatar, portraits, victim_face_place_)) {
        portrait->Get<Sprite>().SetSprite("tx_bg_02");
    }

    const KillCall call = CallForKill(kill.lsha, IsBoss(killer) || IsBoss(victim));
    if (!call.sound.empty()) hud_.PlaySound(call.sound);
    report.Get<Label>("text").SetText(ScriptText(call.key));
    report.Get<Label>("left_role").SetText(killer.animal.name);
    report.Get<Label>("right_role").SetText(victim.animal.name);
    if (IsTeamBattle()) {
        // A boss has its own name written in place of a team's.
        report.Get<Label>(kKillerTeam).SetText(SideOf(killer));
        report.Get<Label>(kVictimTeam).SetText(SideOf(victim));
    }
}

void KillFeed::Prepare() {
    Object& report = *kill_report_;
    Object& portraits = report.Child("tx");
    Label& call = report.Get<Label>("text");
    Label& killer = report.Get<Label>("left_role");
    Label& victim = report.Get<Label>("right_role");
    // Kept to be put back at the end, since the loops below write into the live labels.
    const std::array shown{call.text(), killer.text(), victim.text()};
    // Each player is drawn on both sides, because the victim's side has its own background.
    for (const auto& unit : BattlePlayers::players_list) {
        portraits.DestroyChildren();
        AddPortrait(PortraitOf(*unit), portraits, killer_face_place_);
        if (const Ref<Object> portrait = AddPortrait(PortraitOf(*unit), portraits, victim_face_place_))
            portrait->Get<Sprite>().SetSprite("tx_bg_02");
        killer.SetText(unit->animal.name);
        victim.SetText(unit->animal.name);
        engine::ui::PictureRoom::Prepare(report);
    }
    // Going up to `kLastCalledStreak` covers longer streaks as well, which get the same call.
    for (int streak = 0; streak <= kLastCalledStreak; ++streak) {
        for (const bool boss : {false, true}) {
            call.SetText(ScriptText(CallForKill(streak, boss).key));
            engine::ui::PictureRoom::Prepare(report);
        }
    }
    portraits.DestroyChildren();
    call.SetText(shown[0]);
    killer.SetText(shown[1]);
    victim.SetText(shown[2]);
}

}  // namespace game
