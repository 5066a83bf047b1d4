/*
 * Fills the account block and the balance blocks of a top bar from `self::player`, and plays their
 * animations. `OnInit` looks up the blocks, binds the clicks and draws once; later calls redraw
 * the account or the balances separately. The drawing methods read the player directly, so one has
 * to be set before the bar opens.
 */
#include "game/lobby/widgets/currency_bar.h"

#include "engine/scene/animator.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/social/notice_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/lobby/widgets/reward_icons.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

struct Counter {
    const char* button;
    ResourceId resource;
};

/// Gold has no counter: its block shows the token points.
constexpr Counter kCounters[] = {
    {"jewel_pro/jewel", kResourceJewel},
    {"gold_pro/qixp", kResourceTokenPoint},
    {"snow_pro/snow", kResourceSnow},
    {"qix_pro/qix", kResourceToken},
};

void Play(Object& block, std::string_view path, std::string_view state) {
    block.Get<engine::Animator>(path).Play(state);
}

}  // namespace

// A derived bar calls this before using `account_` or the two buttons, which are empty until then.
// `Refresh` comes last because it draws into the blocks found above.
void CurrencyBar::OnInit() {
    account_ = Child("Anchor_top_left/account_info");
    balances_ = Child("Anchor_top_right");
    rechag_btn_ = balances_->Child("jewel_pro/rechag_btn");
    withdraw_btn_ = balances_->Child("qix_pro/withdraw_btn");

    for (const Counter& counter : kCounters) {
        OnClick(balances_->Child(counter.button),
                [counter] { ShowDetail(kRewardResource, counter.resource); });
    }
    OnClick(account_->Child("cup_btn"), [] { GUIRoot::ShowGUI("CupPanel", {}); });
    Refresh();
}

void CurrencyBar::Refresh() {
    ShowAccount();
    ShowBalances();
}

// Jewels and snow are written as plain numbers, while token points and tokens go through
// `getNumRate` first.
void CurrencyBar::ShowBalances() {
    const kez::player_t& player = *self::player;
    SetText(balances_->Child("jewel_pro/num"), std::to_string(player.jewel()));
    SetText(balances_->Child("snow_pro/num"), std::to_string(player.snow()));
    SetText(balances_->Child("gold_pro/num"), self::getNumRate(player.qixp()));
    SetText(balances_->Child("qix_pro/num"), self::getNumRate(player.qix()));
}

void CurrencyBar::ShowAccount() {
    const kez::player_t& player = *self::player;
    Label& name = account_->Get<Label>("user_name");
    name.SetText(player.name());
    IconPanel::InitVipLabel(name, NoticePanel::GetVipNameColor(player));
    SetText(account_->Child("lv/Label"), std::to_string(player.level()));
    ShowExperience();
    IconPanel::ShowCupSummary(account_->Child("cup_btn"), account_->Get<Label>("cup_btn/name"), player.cup());
}

// The goal is the row of the level after the player's. At level 7 with 30 points, a row 8 asking
// 120 gives a bar of 0.25 and "30/120". Without such a row the bar is full and its text empty. The
// cast keeps the division from dropping the fraction.
void CurrencyBar::ShowExperience() {
    const int exp = self::player->exp();
    const t_exp* next = Config::get_t_exp(self::player->level() + 1);
    account_->Get<ProgressBar>("exp").SetValue(next ? static_cast<float>(exp) / next->exp : 1);
    SetText(account_->Child("exp/Label"), next ? fmt::format("{}/{}", exp, next->exp) : "");
}

void CurrencyBar::PlayLevelUp() { Play(*account_, "lv", "lv_up"); }

// Gold moves the block that shows token points. Token points and tokens themselves match none of
// these tests and play nothing.
void CurrencyBar::PlayGain(int type) {
    if (type == kResourceGold) Play(*balances_, "gold_pro", "jewel_up");
    if (type == kResourceJewel) Play(*balances_, "jewel_pro", "jewel_up");
    if (type == kResourceSnow) Play(*balances_, "snow_pro", "jewel_up");
    if (type == kResourceExp) Play(*account_, "exp", "exp_add");
}

}  // namespace game
