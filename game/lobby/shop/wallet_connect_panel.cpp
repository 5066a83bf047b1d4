#include "game/lobby/shop/wallet_connect_panel.h"

#include "game/shell/share_manager.h"

namespace game {
namespace {

constexpr int kCodePixels = 512;

}  // namespace

void WalletConnectPanel::OnInit() {
    OnClick("box/close_btn", [this] { CloseSelf(); });
}

void WalletConnectPanel::OnParam(const Params& param) {
    const std::string text = param.Text(0);
    if (text.empty()) return CloseSelf();
    Get<ui::Texture>("z_code").SetImage(
        LuaHelper::GetShareManager()->ShareZcode(text, kCodePixels, kCodePixels));
    shows_code_ = true;
}

// Shown with no arguments at all, it has nothing to show.
void WalletConnectPanel::OnStart() {
    if (!shows_code_) CloseSelf();
}

}  // namespace game
