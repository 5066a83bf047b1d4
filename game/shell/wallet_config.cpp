#include "game/shell/wallet_config.h"

#include "engine/core/data.h"
#include "engine/core/launch_resets.h"
#include "game/shell/gui_root.h"

namespace game {

namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep(
    "WalletConfig", WalletConfig::chainId, WalletConfig::AppName, WalletConfig::ReceiveQixAddress,
    WalletConfig::AssetQixAddress, WalletConfig::signType, WalletConfig::IconAddress, WalletConfig::AppId);

}  // namespace
namespace {

constexpr int kMainChain = 56;
constexpr int kTestChain = 97;
/// The wallet chooser's panel.
constexpr const char* kChooser = "WalletSelect";

}  // namespace

void WalletConfig::Load(const engine::Data& data) {
    data.Read("serverType", serverType, {{"TEST", ServerType::TEST}, {"ONLINE", ServerType::ONLINE}});
    data.Read("receive_address", ReceiveQixAddress);
    data.Read("test_contract", test_contract_);
    data.Read("online_contract", online_contract_);
    data.Read("sign_type", signType);
    data.Read("icon_address", IconAddress);
    data.Read("app_id", AppId);
    AssetQixAddress = ReceiveQixAddress;
}

void WalletConfig::OnCreate() {
    const bool online = serverType == ServerType::ONLINE;
    chainId = online ? kMainChain : kTestChain;
    AssetQixAddress = online ? online_contract_ : test_contract_;
}

// Panels can be built once the root has made the game's managers, which it does as it starts, before this.
// A shell without the game's screens has no chooser to build.
void WalletConfig::OnStart() {
    if (GUIRoot::IsRegistered(kChooser) && !GUIRoot::HasGUI(kChooser)) GUIRoot::ShowGUI(kChooser);
}

}  // namespace game
