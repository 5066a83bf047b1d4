/*
 * Opens the knock-out report with the killer's name and portrait and runs its revival countdown.
 * The count starts from the time of death in the battle, falls by real time in Update and is
 * written by Refresh. Reaching zero closes the report. Prepare runs the possible texts through the
 * same labels beforehand and puts the old ones back.
 */
#include "game/battle_view/hud/death_report.h"

#include <algorithm>

#include "engine/core/replace_all.h"
#include "engine/ui/picture_room.h"
#include "game/battle/battle_operation.h"
#include "game/battle_view/input/skill_release.h"
#include "game/data/self.h"
#include "game/net/message.h"

namespace game {
namespace {

constexpr int kReviveMs = 5000;
/// Added before rounding down, so that a started second counts whole.
constexpr double kAlmostOne = 0.99;

/// The AI numbers of the penguins.
constexpr int kFirstCreature = 2000;
constexpr int kLastCreature = 2999;

std::string KillerText(const BattleAnimal* re_bp) {
    return re_bp ? engine::ReplaceAll(ScriptText("BattlePanel_016"), "{0}", re_bp->animal.name)
                 : ScriptText("BattlePanel_017");
}

// Creatures numbered 2000 to 2999, both ends included, get no portrait, nor does a unit that is
// not a player.
bool HasPortrait(const BattleAnimal& bp) {
    return bp.as_player() && (bp.animal.is_ai < kFirstCreature || bp.animal.is_ai > kLastCreature);
}

}  // namespace

DeathReport::DeathReport(BattlePanel& hud)
    : die_report_(hud.Child("die_report")), fuhuo_text_(die_report_->Get<Label>("fuhuo")) {}

void DeathReport::show_die(const BattleAnimal* re_bp) {
    if (!BattlePlayers::me) return;
    die_report_->SetActive(true);
    self::IsScope = false;
    Message::add_message(SkillReleaseMessage(Skillrelease::Die));
    die_report_->Get<Label>("text").SetText(KillerText(re_bp));

    // The report has to be active by now, or the countdown would not be set.
    CountFromKnockOut();

    Object& portrait = die_report_->Child("tx");
    portrait.DestroyChildren();
    // With no killer, the local player's own portrait is shown.
    const BattleAnimal& shown = re_bp ? *re_bp : *BattlePlayers::me;
    if (HasPortrait(shown)) AddPortrait(PortraitOf(shown), portrait);
}

void DeathReport::Prepare() {
    // An open report is left alone, since its texts would change before the player's eyes.
    if (die_report_->active()) return;
    Label& text = die_report_->Get<Label>("text");
    const std::string shown_text = text.text();
    const std::string shown_count = fuhuo_text_->text();
    // Every whole second that the count shows. The portrait is not among them: it follows the knock-out
    // feed's at another size, which the sprite thread draws.
    fuhuo_text_->SetText("012345");
    text.SetText(KillerText(nullptr));
    engine::ui::PictureRoom::Prepare(*die_report_);
    for (const auto& unit : BattlePlayers::players_list) {
        // The local player is not among his own killers, so his name need not be drawn.
        if (unit->is_local()) continue;
        text.SetText(KillerText(unit.get()));
        engine::ui::PictureRoom::Prepare(*die_report_);
    }
    text.SetText(shown_text);
    fuhuo_text_->SetText(shown_count);
}

void DeathReport::CountFromKnockOut() {
    if (!BattlePlayers::me || !die_report_->active()) return;
    const int ms_dead = BattlePlayers::MsSince(BattlePlayers::me->animal.death_time);
    // Death 1200 ms ago leaves 3800 ms, which is cut to 3 seconds. The clamp keeps the count
    // within 0 to 5, the digits that Prepare has drawn.
    const int whole_seconds = std::clamp(kReviveMs - ms_dead, 0, kReviveMs) / 1000;
    die_show_time_ = whole_seconds;
    Refresh();
}

void DeathReport::Hide() {
    die_show_time_ = 0;
    die_report_->SetActive(false);
}

void DeathReport::Update() {
    // Zero also means that no countdown runs, so a closed report is not hidden again each frame.
    if (die_show_time_ <= 0) return;
    die_show_time_ -= Time::real_delta();
    if (die_show_time_ <= 0) Hide();
}

void DeathReport::Refresh() {
    // With 2.5 seconds left, 3.49 is cut to 3; with exactly 2, 2.99 is cut to 2.
    fuhuo_text_->SetText(std::to_string(BattleOperation::toInt(die_show_time_ + kAlmostOne)));
}

}  // namespace game
