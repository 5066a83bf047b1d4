#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "host/services/net/task.h"

namespace Tavrin::Wallet {

using Transport::Task;

/// The connection to the user's wallet app: its accounts and the standard requests it answers. What the app
/// answers comes back as text; a refusal or a failure is the task's failure.
class WalletSession {
public:
    virtual ~WalletSession() = default;

    virtual std::vector<std::string> Accounts() const = 0;
    /// What a QR code or a link hands to the wallet app to join this session.
    virtual std::string ConnectionUri() const = 0;
    virtual bool ReadyForUserPrompt() const = 0;
    virtual bool Connecting() const = 0;
    virtual bool Connected() const = 0;
    virtual Task<> Connect() = 0;
    virtual Task<> Disconnect() = 0;
    /// A request such as "personal_sign" with its parameters as a JSON array.
    virtual Task<std::string> Request(const std::string& method, const nlohmann::json& params) = 0;

    /// The chain that requests are for.
    virtual int ChainId() const = 0;
    /// Whether the client makes a new session by itself after a disconnect.
    virtual bool CreatesSessionOnDisconnect() const = 0;
    /// Brings the wallet app forward through its link.
    virtual void OpenWallet() = 0;
};

/// The desktop has no wallet app to talk to: every request fails at once, and nothing is ever signed.
class DesktopWalletSession : public WalletSession {
public:
    std::vector<std::string> Accounts() const override { return {}; }
    std::string ConnectionUri() const override { return ""; }
    bool ReadyForUserPrompt() const override { return false; }
    bool Connecting() const override { return false; }
    bool Connected() const override { return false; }
    Task<> Connect() override;
    Task<> Disconnect() override;
    Task<std::string> Request(const std::string& method, const nlohmann::json& params) override;
    int ChainId() const override { return 0; }
    bool CreatesSessionOnDisconnect() const override { return false; }
    void OpenWallet() override {}
};

}  // namespace Tavrin::Wallet
