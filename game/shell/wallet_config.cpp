#include "game/shell/wallet_config.h"

#include "engine/core/data.h"

namespace game {
namespace {

constexpr int kMainChain = 56;
constexpr int kTestChain = 97;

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

}  // namespace game
