#pragma once

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "host/services/wallet/wallet_session.h"

namespace Tavrin::Wallet {

/// The standard Ethereum transaction object; the fields left empty are for the wallet to fill.
struct TransactionInput {
    std::string from, to, gas, gasPrice, value, data, nonce;
    int chainId = 0;
};
void to_json(nlohmann::json& json, const TransactionInput& transaction);

/// The currency a chain pays its gas in.
struct NativeCurrency {
    std::string name, symbol;
    int decimals = 18;
};

/// A chain for the wallet to add: its id as hexadecimal text, and where to reach and show it.
struct AddEthereumChainParameter {
    std::string chainId, chainName;
    NativeCurrency nativeCurrency;
    std::vector<std::string> rpcUrls, blockExplorerUrls, iconUrls;
};
void to_json(nlohmann::json& json, const AddEthereumChainParameter& chain);

/// The chain for the wallet to switch to.
struct SwitchEthereumChainParameter {
    std::string chainId;
};

/// The domain of a typed-data signature.
struct TypedDataDomain {
    std::string name, version;
    int chainId = 0;
    std::string verifyingContract;
};

/// A record that can be signed as typed data: beside its JSON, the name of its type and the types of the
/// structures it is made of, `{"Mail": [{"name": "to", "type": "address"}, ...], ...}`.
template <class T>
concept TypedData = requires(const T& data) {
    { T::kPrimaryType } -> std::convertible_to<std::string_view>;
    { T::Types() } -> std::convertible_to<nlohmann::json>;
    nlohmann::json(data);
};

/// The wallet session's requests as tasks. Each ends with the wallet's failure when the wallet or the client
/// fails; an account index outside the session's accounts fails at once.
class WalletConnectActions : public engine::Component {
public:
    /// The component on its object, made on first use.
    static WalletConnectActions& instance();
    /// The session that requests go to; the desktop's until another is set.
    static void SetSession(std::shared_ptr<WalletSession> session);
    static WalletSession& session();

    Task<std::string> WalletAddEthChain(const AddEthereumChainParameter& chain);
    Task<std::string> WalletSwitchEthChain(const SwitchEthereumChainParameter& chain);
    Task<std::string> PersonalSign(const std::string& message, int addressIndex);
    /// The answer is the transaction's hash.
    Task<std::string> SendTransaction(const TransactionInput& transaction);
    Task<std::string> SignTransaction(const TransactionInput& transaction);
    /// The data's type names itself and describes its members, as a wallet needs to show and hash it.
    template <TypedData T>
    Task<std::string> SignTypedData(const T& data, const TypedDataDomain& domain, int addressIndex) {
        return SignTyped(std::string(T::kPrimaryType), T::Types(), nlohmann::json(data), domain,
                         addressIndex);
    }
    /// Ends the session; with `waitForNewSession`, connects it again unless the client already is.
    void CloseSession(bool waitForNewSession);

private:
    Task<std::string> SignTyped(const std::string& primaryType, const nlohmann::json& types,
                                const nlohmann::json& message, const TypedDataDomain& domain,
                                int addressIndex);
    /// The account at the index, or a failure for one outside the list.
    static std::string AccountAt(int index);
    static engine::Routine Reconnect(bool waitForNewSession);
};

}  // namespace Tavrin::Wallet
