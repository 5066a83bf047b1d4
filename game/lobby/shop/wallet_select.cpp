/*
 * Offers two wallet buttons and a close button, runs the action given for the one clicked, then
 * hides. OnInit registers the panel and leaves its root hidden until ShowActiove supplies the
 * actions.
 */
#include "game/lobby/shop/wallet_select.h"

#include "engine/core/launch_resets.h"
#include "game/lobby/shop/wallet_manager.h"

namespace game {

namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("WalletSelect", WalletSelect::Instance);

}  // namespace

WalletSelect& WalletSelect::GetInstance() {
    // OnInit must have set Instance by the time this returns, as the next line dereferences it.
    if (!Instance) GUIRoot::ShowGUI("WalletSelect");
    return *Instance;
}

void WalletSelect::OnInit() {
    Instance = this;
    WalletManager::GetInstance();
    OnClick("root/exit", &WalletSelect::CloseClick);
    OnClick("root/metamask_btn", &WalletSelect::MetamaskClick, "du");
    OnClick("root/tp_btn", &WalletSelect::TpClick, "du");
    SetActive("root", false);
}

void WalletSelect::ShowActiove(Action meta_mask, Action tp, Action close) {
    MetaMaskAction = std::move(meta_mask);
    TpAction = std::move(tp);
    CloseAction = std::move(close);
    SetActive("root", true);
    GUIRoot::UIEffectScalePos(Child("root"), true, GUIRoot::kBounce);
}

void WalletSelect::Run(const Action& action) {
    // An empty action is allowed: the click then only hides the chooser.
    if (action) action();
    SetActive("root", false);
}

}  // namespace game
