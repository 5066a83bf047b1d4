/*
 * Fills the details card and then shows it. Each Show reads the figures afresh from the battle's
 * outcome and from `self`, and writes them into labels found by name under the card. The helpers
 * above the class turn a reward into coloured text, where a tag such as [00ff00] starts a colour
 * and [-] ends it. They also decide when a bonus is mentioned at all.
 */
#include "game/aftermath/results/detail_screen.h"

#include "engine/core/replace_all.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/ava_icon_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/share_manager.h"

namespace game {
namespace {

constexpr int kCodePixels = 512;
/// The entry of `self::font_color` for a battle that pays nothing.
constexpr int kNoGoldColor = 4;

/// A figure and the bonus's name after it, in the brackets of the player's language.
std::string Doubled(int figure) {
    // The script text holds the brackets with "{0}" between them. If it were "({0})" and the bonus
    // were called "bonus", a figure of 50 would read "50(bonus)", the number green and the rest
    // orange.
    const std::string mark =
        engine::ReplaceAll(ScriptText("result_bonus_mark"), "{0}", ScriptText("BattlePanel_006"));
    return fmt::format("[00ff00]{}[-][ff8a00]{}", figure, mark);
}

std::string GoldText(const rules::BattleReward& reward) {
    // Tested before the doubling, so a doubled nothing still reads as no gold. The colour table
    // needs at least five entries, as at() throws beyond its end.
    if (reward.gold <= 0) return self::font_color.at(kNoGoldColor) + ScriptText("BattlePanel_005");
    if (!reward.doubled) return fmt::format("[00ff00]{}", reward.gold);
    return Doubled(reward.gold);
}

std::string ExpText(const BattleOutcome& outcome) {
    if (!outcome.is_ranked()) return "[FFFFFF]" + ScriptText("BattlePanel_008");
    const rules::BattleReward reward = outcome.reward();
    // A team battle shows plain experience even when the reward is doubled, whereas GoldText marks
    // the doubling there too.
    if (!reward.doubled || outcome.team_battle) return fmt::format("[00ff00]{}", reward.exp);
    return Doubled(reward.exp);
}

/// Only a first place online counts toward the day's bonus wins, as the mode picker shows them: a battle
/// that does not count leaves every one of them still to come.
int BonusWinsLeft(const BattleOutcome& outcome) {
    // If the limit were 5 and 2 wins had been used before the battle, a first place online would
    // leave 2, and any other result 3.
    const bool counts = outcome.Old_Self_Data.online && outcome.own && outcome.own->rank == 1;
    return rules::kDailyBonusWins - self::pre_battle_num - (counts ? 1 : 0);
}

std::string BonusTip(const BattleOutcome& outcome) {
    // This can fall below zero once the day's wins are used up, but the test below returns before
    // the number reaches the text.
    const int wins_left = BonusWinsLeft(outcome);
    if (self::pre_battle_num >= rules::kDailyBonusWins || outcome.team_battle || !outcome.is_ranked())
        return {};
    return engine::ReplaceAll(ScriptText("BattlePanel_007"), "{0}", std::to_string(wins_left));
}

void ShowResource(Sprite& icon, int id) {
    // An id that the table lacks leaves the icon as it was.
    if (const tdic_resource* resource = Config::get_t_resource(id)) IconPanel::SetIcon(icon, resource->icon);
}

}  // namespace

DetailScreen::DetailScreen(BattlePanel& hud, const BattleOutcome& outcome)
    : outcome_(outcome),
      detail_panel_(hud.Child("detail_panel")),
      card_(hud.Child("detail_panel/main_panel")) {
    hud.OnClick(card_->Child("share_btn"), &BattlePanel::Share);
    hud.OnClick(card_->Child("ok_btn"), &BattlePanel::end_click);
}

void DetailScreen::Show() {
    ShowShareCode();
    ShowPlayer();
    // Without an own finisher, the rank, score and role labels keep what they held.
    if (outcome_.own) ShowFigures(*outcome_.own);
    ShowRewards();
    GUIRoot::UIEffectScalePos(*card_, /*open=*/true, GUIRoot::kBounce);
    detail_panel_->SetActive(true);
}

void DetailScreen::ShowPlayer() const {
    const kez::player_t& player = *self::player;
    AvaIconPanel::Instance->ModifyAvatar(card_->Child("avatar_inf"), player.avatar_on(), "",
                                         player.toukuang_on(), player.sex());
    SetText("name", player.name());
    IconPanel::InitVipLabel(card_->Get<Label>("name"), self::GetVipNameColor());
}

void DetailScreen::ShowFigures(const Finisher& own) const {
    // An unknown role skips its name, colour and picture, while the battle figures below are still
    // written.
    if (const auto* role = Config::get_t_role(own.player.role_id)) {
        SetText("role_name", role->name);
        IconPanel::InitQualityLabel(card_->Get<Label>("role_name"), role->color);
        IconPanel::SetIcon(card_->Get<Sprite>("role_card/picture"), role->icon);
    }
    SetText("rank", std::to_string(own.rank));
    SetText("score", std::to_string(own.player.score));
    SetText("kill", std::to_string(own.player.sha));
    SetText("death", std::to_string(own.player.die));
}

void DetailScreen::ShowRewards() const {
    ShowResource(card_->Get<Sprite>("exp_row/icon"), kResourceExp);
    ShowResource(card_->Get<Sprite>("gold_row/icon"), kResourceGold);
    SetText("exp", ExpText(outcome_));
    SetText("battle_gold", GoldText(outcome_.reward()));
    SetText("tip", BonusTip(outcome_));
}

void DetailScreen::ShowShareCode() const {
    // The card around the code is hidden when there is no link to share.
    card_->Child("code_card").SetActive(!self::share_url.empty());
    card_->Get<Texture>("z_code").SetImage(
        ShareManager::Instance().ShareZcode(self::share_url, kCodePixels, kCodePixels));
}

void DetailScreen::SetText(std::string_view label, std::string text) const {
    card_->Get<Label>(label).SetText(std::move(text));
}

}  // namespace game
