/*
 * Toggles and fills the window that shows the local player's role, talents and attributes. Opening
 * it runs OpenTalentSXPage, which writes the three sections from the player's state at that
 * moment. The attribute button runs the same fill again while the window is open. Each fill clears
 * or reuses what the last one made, so repeated openings do not pile up objects.
 */
#include "game/battle_view/hud/talent_page.h"

#include <cmath>

#include "game/battle/battle_players.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/battle_view/hud/talent_tip.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/proto/records/role.pb.h"
#include "game/shell/prelude.h"

namespace game {
namespace {

/// `t_role::sex`.
enum : int { kBoy = 0, kGirl = 1 };

/// Ranges and speeds are shown in hundreds of world units.
constexpr int kShownUnit = 100;

// Rounds up, so 250 shows as 3. The division is done in float, since an integer one would drop the
// fraction before `ceil` saw it.
int InHundreds(int value) { return static_cast<int>(std::ceil(static_cast<float>(value) / kShownUnit)); }

// The colour tag stays open here; Breakdown closes it after the bonus.
std::string Gain(int bonus) { return fmt::format("+[55DD77]{}", bonus); }

// A loss needs no sign of its own, as the negative number brings its minus.
std::string GainOrLoss(int bonus) { return bonus < 0 ? fmt::format("[ff0000]{}", bonus) : Gain(bonus); }

// A total of 120 over a base of 100 reads "120 (100+20)" once the colour tags are applied.
std::string Breakdown(int total, int base, const std::string& bonus) {
    return fmt::format("[55DD77]{}[-] ([98E7EE]{}[-]{}[-])", total, base, bonus);
}

std::string Breakdown(int total, int base) { return Breakdown(total, base, Gain(total - base)); }

}  // namespace

TalentPage::TalentPage(BattlePanel& hud)
    : hud_(hud),
      talent_panel_(hud.Child("JobLines_panel")),
      talent_sx_btn_(talent_panel_->Child("ContentBlock/leftBlock/attrBtn")),
      talent_sx_panel_(talent_panel_->Child("ContentBlock/rightBlock/sxPanel")),
      talent_sx_preb_(talent_panel_->Child("ContentBlock/rightBlock/info")) {
    hud.OnClick("bottomright/jkb", [this] { ShowJobLinesDetailInfo(); });
    hud.OnClick("JobLines_panel/close_btn", [this] { CloseTalentDetailInfo(); });
    hud.OnClick(talent_sx_btn_, [this] { OpenTalentSXPage(); });
}

void TalentPage::ShowJobLinesDetailInfo() {
    // An open window closes whether or not there is a local player; a closed one opens only if
    // there is.
    talent_panel_->SetActive(!talent_panel_->active() && BattlePlayers::me);
    if (talent_panel_->active()) OpenTalentSXPage();
}

void TalentPage::OpenTalentSXPage() {
    if (!BattlePlayers::me) return;
    talent_sx_btn_->Get<Label>("name").SetText("[E8FCFF]" + ScriptText("BattlePanel_013") + "[-]");
    talent_sx_panel_->SetActive(true);
    ShowRole(*BattlePlayers::me->t_role);
    ShowTalents(BattlePlayers::me->player);
    ShowAttributes(*BattlePlayers::me);
}

void TalentPage::ShowRole(const t_role& role) {
    Object& character = talent_sx_panel_->Child("character");
    // The head is built on the first opening and found by its name on later ones.
    Ref<Object> head = character.Find("headbg");
    if (!head) {
        head = IconPanel::Instance->GetIcon("role_res", {}, role.icon, role.color);
        head->SetParent(character);
        head->SetName("headbg");
    }
    // The head is only a picture here, so its touch targets are switched off.
    for (const Ref<HitBox>& box : head->GetComponentsInChildren<HitBox>()) box->SetEnabled(false);
    head->SetLocalPosition(character.Child("head_pos").local_position());
    head->SetActive(true);

    const auto owned = self::get_role_id(role.id);
    // A role that the user does not own shows no stars.
    UpdateLevelStar(character, owned ? owned->level() : 0, false);
    // Any other value leaves whichever sign the page already shows.
    if (role.sex == kGirl || role.sex == kBoy)
        character.Get<Sprite>("sex").SetSprite(role.sex == kGirl ? "ui_wjxx_nv" : "ui_wjxx_nan");
    character.Get<Label>("name").SetText(role.name);
    // Only the last decimal digit of the colour is passed on: 13 gives 3.
    IconPanel::InitQualityLabel(character.Get<Label>("name"), role.color % 10);
    character.Get<Label>("desc").SetText(role.desc);
}

void TalentPage::ShowTalents(const battle_player& player) {
    Object& row = talent_sx_panel_->Child("JobInfo");
    // Entries are made anew each time; without this they would add to those of the last opening.
    row.DestroyChildren();
    const int count = static_cast<int>(player.talent_id.size());
    for (int k = 0; k < count; ++k) {
        const t_talent* talent = Config::get_t_talent(player.talent_id[k]);
        // Skipped before anything is cloned, so an unknown talent leaves no empty entry in the
        // grid.
        if (!talent) continue;
        Object& entry = talent_sx_preb_->Clone(row);
        // `talent_level` runs in parallel with `talent_id`, so `k` must stay the index into the
        // player's own list, even after a skip.
        entry.Get<Label>("level").SetText(std::to_string(player.talent_level.at(k)));
        Object& icon = entry.Child("icon_p");
        IconPanel::SetIcon(icon.Get<Sprite>("iconbg"), talent->icon);
        icon.SetName(std::to_string(talent->id));
        BindTalentTip(hud_, icon, talent->id, true);
        entry.SetActive(true);
    }
    row.Get<Grid>().Reposition();
}

void TalentPage::ShowAttributes(const BattleAnimalPlayer& me) {
    const AnimalAttr& attr = *me.attr;
    // The order is fixed by the layout: the first text goes to "attr_1" and the last to "attr_7".
    // A row added or moved here needs its label to match.
    const std::string rows[] = {
        Breakdown(attr.max_hp(), attr.init_max_hp()),
        Breakdown(attr.atk(), attr.init_atk()),
        Breakdown(attr.def(), attr.init_def()) + fmt::format(" |[55DD77]{}%[-]", attr.defper()),
        Breakdown(InHundreds(attr.range()), InHundreds(attr.init_range()),
                  Gain((attr.range() - attr.init_range()) / kShownUnit)),
        Breakdown(InHundreds(attr.speed()), InHundreds(attr.init_speed()),
                  GainOrLoss(InHundreds(attr.speed() - attr.init_speed()))),
        fmt::format("[55DD77]{}%[-]", me.attr_value[slot::kCriticalChance]),
        fmt::format("[55DD77]{}[-]", me.attr_value[slot::kRegeneration]),
    };
    int number = 0;
    for (const std::string& text : rows) {
        talent_sx_panel_->Get<Label>(fmt::format("attrInfos/attr_{}/valueLabel", ++number)).SetText(text);
    }
}

// The row grows by cloning when it has too few stars, and surplus ones are hidden, not destroyed.
// With 2 stars in a row of 5, children 0 and 1 show, and child 1 is the one that may blink. With
// none, no index equals -1, so nothing blinks.
void TalentPage::UpdateLevelStar(const Object& tempTran, int star, bool isTween) {
    Object& row = tempTran.Child("star_bg");
    while (row.child_count() < star) row.Child("star_res").Clone(row);
    for (int i = 0; i < row.child_count(); ++i) {
        row.child(i).SetActive(i < star);
        if (const auto blink = row.child(i).GetComponent<TweenAlpha>())
            blink->SetEnabled(isTween && i == star - 1);
    }
    // Comes after the stars are switched on and off, so that the grid is laid out for the final
    // set.
    row.Get<Grid>().Reposition();
}

}  // namespace game
