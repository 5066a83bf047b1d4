#include "host/services/wallet/wallet_connect_actions.h"

#include "engine/core/object.h"
#include "host/core/frame_hub.h"

namespace Tavrin::Wallet {
namespace {

std::shared_ptr<WalletSession>& Session() {
    static std::shared_ptr<WalletSession> session = std::make_shared<DesktopWalletSession>();
    return session;
}

engine::Ref<WalletConnectActions>& Instance() {
    static engine::Ref<WalletConnectActions> instance;
    return instance;
}

/// Waits on the main thread until the task has finished, whichever way.
engine::Routine Finish(Task<> task) {
    while (!task.IsCompleted()) co_await engine::NextFrame();
}

}  // namespace

void to_json(nlohmann::json& json, const TransactionInput& transaction) {
    json = nlohmann::json::object();
    const auto put = [&](const char* name, const std::string& value) {
        if (!value.empty()) json[name] = value;
    };
    put("from", transaction.from);
    put("to", transaction.to);
    put("gas", transaction.gas);
    put("gasPrice", transaction.gasPrice);
    put("value", transaction.value);
    put("data", transaction.data);
    put("nonce", transaction.nonce);
    json["chainId"] = transaction.chainId;
}

void to_json(nlohmann::json& json, const AddEthereumChainParameter& chain) {
    json = {{"chainId", chain.chainId},
            {"chainName", chain.chainName},
            {"nativeCurrency",
             {{"name", chain.nativeCurrency.name},
              {"symbol", chain.nativeCurrency.symbol},
              {"decimals", chain.nativeCurrency.decimals}}},
            {"rpcUrls", chain.rpcUrls},
            {"blockExplorerUrls", chain.blockExplorerUrls},
            {"iconUrls", chain.iconUrls}};
}

WalletConnectActions& WalletConnectActions::instance() {
    if (!Instance())
        Instance() = engine::Object::Create("WalletConnectActions").AddComponent<WalletConnectActions>();
    return *Instance();
}

void WalletConnectActions::SetSession(std::shared_ptr<WalletSession> session) {
    Session() = session ? std::move(session) : std::make_shared<DesktopWalletSession>();
}

WalletSession& WalletConnectActions::session() { return *Session(); }

std::string WalletConnectActions::AccountAt(int index) {
    const auto accounts = session().Accounts();
    if (index < 0 || index >= static_cast<int>(accounts.size()))
        throw std::out_of_range("the session has no account " + std::to_string(index));
    return accounts[static_cast<std::size_t>(index)];
}

Task<std::string> WalletConnectActions::WalletAddEthChain(const AddEthereumChainParameter& chain) {
    return session().Request("wallet_addEthereumChain", nlohmann::json::array({chain}));
}

Task<std::string> WalletConnectActions::WalletSwitchEthChain(const SwitchEthereumChainParameter& chain) {
    nlohmann::json record = {{"chainId", chain.chainId}};
    return session().Request("wallet_switchEthereumChain", nlohmann::json::array({std::move(record)}));
}

Task<std::string> WalletConnectActions::PersonalSign(const std::string& message, int addressIndex) {
    try {
        return session().Request("personal_sign", nlohmann::json::array({message, AccountAt(addressIndex)}));
    } catch (...) {
        return Task<std::string>::FromException(std::current_exception());
    }
}

Task<std::string> WalletConnectActions::SendTransaction(const TransactionInput& transaction) {
    return session().Request("eth_sendTransaction", nlohmann::json::array({transaction}));
}

Task<std::string> WalletConnectActions::SignTransaction(const TransactionInput& transaction) {
    return session().Request("eth_signTransaction", nlohmann::json::array({transaction}));
}

Task<std::string> WalletConnectActions::SignTyped(const std::string& primaryType, const nlohmann::json& types,
                                                  const nlohmann::json& message,
                                                  const TypedDataDomain& domain, int addressIndex) {
    try {
        nlohmann::json described = types;
        described["EIP712Domain"] =
            nlohmann::json::array({{{"name", "name"}, {"type", "string"}},
                                   {{"name", "version"}, {"type", "string"}},
                                   {{"name", "chainId"}, {"type", "uint256"}},
                                   {{"name", "verifyingContract"}, {"type", "address"}}});
        const nlohmann::json typed = {{"types", std::move(described)},
                                      {"primaryType", primaryType},
                                      {"domain",
                                       {{"name", domain.name},
                                        {"version", domain.version},
                                        {"chainId", domain.chainId},
                                        {"verifyingContract", domain.verifyingContract}}},
                                      {"message", message}};
        return session().Request("eth_signTypedData_v4",
                                 nlohmann::json::array({AccountAt(addressIndex), typed.dump()}));
    } catch (...) {
        return Task<std::string>::FromException(std::current_exception());
    }
}

void WalletConnectActions::CloseSession(bool waitForNewSession) {
    FrameHub::OnStartCoroutine(Reconnect(waitForNewSession));
}

engine::Routine WalletConnectActions::Reconnect(bool waitForNewSession) {
    engine::Routine disconnect = Finish(session().Disconnect());
    co_await disconnect;
    if (!waitForNewSession) co_return;
    // The client may already be making the new session by itself.
    if (session().CreatesSessionOnDisconnect() && (session().Connecting() || session().Connected()))
        co_return;
    engine::Routine connect = Finish(session().Connect());
    co_await connect;
}

}  // namespace Tavrin::Wallet
