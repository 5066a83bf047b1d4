/*
 * Rolls up to three talent offers on spinning reels and sends the player's choice. ShowTalentPanel
 * starts a repeating timer whose first tick draws the offers and fills the cards; later ticks move
 * the reels by the world frames that have passed. Once every reel has stopped, the cards take
 * touches, the titles appear and the timer ends. Pick queues the talent with its card until
 * TakePick claims it. A set `roll_process` means that a roll is under way.
 */
#include "game/battle_view/hud/talent_roll.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/parse_number.h"
#include "engine/ui/anchor.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/battle_view/hud/talents.h"
#include "game/data/tables/skill_tables.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/shell/prelude.h"

namespace game {
namespace {

constexpr std::array kAreas = {"area_1", "area_2", "area_3"};
constexpr std::array kIcons = {"1st", "2nd", "3rd"};
// The middle icon of each area is the offer: it carries the button, the touch target and the
// hidden id.
constexpr char kOffer[] = "2nd";

constexpr char kTimer[] = "RollObj";
constexpr float kFirstStepSeconds = 0.02f;
constexpr float kStepSeconds = 0.05f;
// The three reels start 0, 0.2 and 0.4 seconds after the roll is set up.
constexpr double kStaggerSeconds = 0.2;

// In units a second: the 2400 units of a full run take about 2.1 seconds.
constexpr double kSpeed = 1120;
constexpr float kReelLength = 480;
/// Whole turns, so that every icon ends where it began.
constexpr double kDistance = 5 * kReelLength;

double SecondsSince(int frame) { return (BattlePlayers::zhen - frame) * kFrameMs / 1000.0; }

std::vector<const t_talent*> Candidates() {
    return BattlePlayers::me ? TalentCandidates(BattlePlayers::me->player) : std::vector<const t_talent*>();
}

}  // namespace

TalentRoll::TalentRoll(BattlePanel& hud)
    : hud_(hud),
      talent_show_panel_(hud.Child("Bottom/talent_panel")),
      talent_title_panel_(hud.Child("Bottom/talent_title")),
      panel_offset_(talent_show_panel_->Get<engine::ui::Anchor>().offset()),
      title_offset_(talent_title_panel_->Get<engine::ui::Anchor>().offset()) {
    for (const char* area : kAreas)
        hud.AddButtonEvent(talent_show_panel_->Child(area).Child(kOffer), "click");
}

void TalentRoll::ShowTalentPanel() {
    if (talent_show_panel_->active() || Candidates().empty()) return;
    // The cards still hold the last roll's offers.
    SetCardsTouchable(false);
    talent_show_panel_->SetActive(true);
    talent_title_panel_->SetActive(false);
    hud_.AddRepeatTimer(
        kTimer, [this] { RollObj(); }, kFirstStepSeconds, kStepSeconds);
}

void TalentRoll::Lift(float height) {
    // Counted from the template's offset, not the present one, so repeated lifts do not add up and
    // a height of 0 restores the usual place.
    talent_show_panel_->Get<engine::ui::Anchor>().SetOffset(panel_offset_ + Vec2(0, height));
    talent_title_panel_->Get<engine::ui::Anchor>().SetOffset(title_offset_ + Vec2(0, height));
}

void TalentRoll::HideTalentPanel() {
    talent_show_panel_->SetActive(false);
    talent_title_panel_->SetActive(false);
}

void TalentRoll::RollObj() {
    // No roll yet means that this is the first tick, which only sets up; spinning begins with the
    // next.
    if (!roll_process) return SetUp();

    for (roll_task_unit& reel : roll_process->process) {
        // The delay decides only when a reel may start. Its `lt` is still the setup frame, so a
        // reel held back 0.2 seconds first moves by at least 224 units, and all of them stop
        // together.
        if (reel.s > 0 && reel.delay <= SecondsSince(roll_process->last_t)) Spin(reel);
    }
    if (std::ranges::any_of(roll_process->process, [](const roll_task_unit& reel) { return reel.s > 0; }))
        return;

    SetCardsTouchable(true);
    talent_title_panel_->SetActive(true);
    BattlePanel::RemoveRepeatTimer(kTimer);
    // Cleared so that the next roll's first tick draws new offers.
    roll_process.reset();
}

void TalentRoll::SetUp() {
    // Drawn from the candidates as they are at this tick, which may have run out since the panel
    // was opened.
    const std::vector<TalentReel> reels = DrawTalentReels(Candidates());
    if (reels.empty()) {
        BattlePanel::RemoveRepeatTimer(kTimer);
        return HideTalentPanel();
    }

    roll_process = {.last_t = BattlePlayers::zhen};
    for (std::size_t i = 0; i < kAreas.size(); ++i) {
        Object& area = talent_show_panel_->Child(kAreas[i]);
        // Fewer than three candidates give fewer reels, and the spare areas are hidden along with
        // their titles.
        area.SetActive(i < reels.size());
        talent_title_panel_->Child(kAreas[i]).SetActive(area.active());
        if (!area.active()) continue;
        ShowReel(kAreas[i], reels[i]);
        roll_process->process.push_back({area, i * kStaggerSeconds, kDistance, BattlePlayers::zhen});
    }
}

void TalentRoll::ShowReel(const std::string& area_name, const TalentReel& reel) {
    const Object& area = talent_show_panel_->Child(area_name);
    // Must keep the order of `kIcons`, so that the offer lands on "2nd".
    const std::array talents = {reel.above, reel.offer, reel.below};
    for (std::size_t i = 0; i < kIcons.size(); ++i)
        IconPanel::SetIcon(area.Get<Sprite>(kIcons[i]), talents[i]->icon);

    const t_talent& offer = *reel.offer;
    // The offer is described at the level it would reach: a talent not yet owned counts as 0 and
    // shows as 1.
    const int level = TalentLevel(BattlePlayers::me->player, offer.id) + 1;
    // Pick reads the id back from this label, so the text must stay a plain number.
    area.Child(kOffer).Get<Label>("hide_text").SetText(std::to_string(offer.id));
    const Object& title = talent_title_panel_->Child(area_name);
    title.Get<Label>("name").SetText(TalentName(offer, level));
    title.Get<Label>("effect").SetText(TalentEffect(offer, TalentValue(offer, level)));
}

void TalentRoll::Spin(roll_task_unit& reel) {
    // A resync can put the world's clock back.
    const double step = std::clamp(SecondsSince(reel.lt) * kSpeed, 0.0, reel.s);
    // The step is capped at what is left, so `s` ends at exactly 0 and the icons have made whole
    // turns.
    reel.s -= step;
    reel.lt = BattlePlayers::zhen;
    for (const char* name : kIcons) {
        Object& icon = reel.area->Child(name);
        Vec3 position = icon.local_position();
        // Wraps an icon round the reel: from 470, a step of 22.4 gives 492.4, which becomes 12.4.
        position.y = std::fmod(static_cast<float>(position.y + step), kReelLength);
        icon.SetLocalPosition(position);
    }
}

void TalentRoll::SetCardsTouchable(bool touchable) {
    for (const char* area : kAreas) talent_show_panel_->Child(area).Get<HitBox>(kOffer).SetEnabled(touchable);
}

void TalentRoll::PickByKey(const std::string& number) {
    const Ref<Object> area = talent_show_panel_->Find("area_" + number);
    // The titles come on when the reels stop, so their being shown stands for an offer that can be
    // taken.
    if (talent_title_panel_->active() && area && area->active()) Pick(area->Child(kOffer));
}

void TalentRoll::Pick(Object& card) {
    hud_.PlaySound("addskill");
    const int id = engine::ParseNumber<int>(card.Get<Label>("hide_text").text());
    HideTalentPanel();
    // Queued before sending, because the pick may be applied within the send and TakePick must
    // then find it.
    talent_time_list.push_back({id, card});
    // Last: offline, the pick is applied and the next roll opened inside this call.
    Battle::send_talent(id);
}

Ref<Object> TalentRoll::TakePick(int talent_id) {
    const auto pick = std::ranges::find(talent_time_list, talent_id, &talent_ck_msg::talent_id);
    // Null when no queued pick has this talent.
    if (pick == talent_time_list.end()) return nullptr;
    // Copied out first, since erasing the entry destroys its own reference.
    const Ref<Object> card = pick->objt;
    talent_time_list.erase(pick);
    return card;
}

}  // namespace game
