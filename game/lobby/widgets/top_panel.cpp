#include "game/lobby/widgets/top_panel.h"

#include "game/data/self.h"
#include "game/lobby/widgets/ava_icon_panel.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

/// The pages of "ExchangePanel".
constexpr int kPointsToTokens = 1;
constexpr int kTokensToJewels = 2;

/// The hall takes this bar with it, but only at the end of the frame: a press that comes in the frame in
/// which the hall left for another screen must not open a second one beside it.
void LeaveHallFor(const std::string& panel, const Params& param) {
    if (!GUIRoot::HasGUI("HallPanel")) return;
    GUIRoot::HideGUI("HallPanel", true);
    GUIRoot::ShowGUI(panel, param);
}

}  // namespace

void TopPanel::OnInit() {
    Hold(*this);
    CurrencyBar::OnInit();
    OnClick(account_->Child("avatar_inf/avatar"), &TopPanel::OpenUserZonePanel);
    OnClick(rechag_btn_, [] { LeaveHallFor("ExchangePanel", {kTokensToJewels}); });
    OnClick(withdraw_btn_, [] { LeaveHallFor("ExchangePanel", {kPointsToTokens}); });
    OnMessage("switch_success", &TopPanel::SwitchSuccess);
}

void TopPanel::ShowAccount() {
    AvaIconPanel::Instance->ModifyAvatar(account_->Child("avatar_inf"), self::player->avatar_on(), "",
                                         self::player->toukuang_on(), /*sex=*/0);
    CurrencyBar::ShowAccount();
}

void TopPanel::OpenUserZonePanel() { LeaveHallFor("ZonePanel", {self::player, self::battle_results}); }

}  // namespace game
