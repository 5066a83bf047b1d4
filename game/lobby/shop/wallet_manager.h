#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/lobby/shop/wallet_app.h"

namespace game {

/// Result codes of the wallet application.
struct AuthorizeType {
    static constexpr int Success = 0;
    static constexpr int Error = 1;
    static constexpr int Cancel = 2;
};

/// The calls to the wallet application, and its answers.
class WalletManager {
public:
    static WalletManager& GetInstance();
    /// Replaces the wallet application, as tests do; none restores the desktop's.
    static void SetApp(std::unique_ptr<WalletApp> app);

    void Authorize(std::function<void(const std::string& address)> callback);
    /// `amount` is in tokens, written in decimal. False, with nothing sent, unless both addresses are a
    /// wallet's.
    bool Transfer(const std::string& from, const std::string& to, const std::string& amount);
    void Signature(const std::string& text,
                   std::function<void(const std::string& address, const std::string& sign)> callback);

    // The wallet application's answers.
    void OnAuthorizeFinished(const std::string& result);
    void OnTransferFinished(const std::string& result);
    void OnSignatureFinished(const std::string& result);

    /// "0x" and forty hexadecimal digits.
    static bool IsAddress(std::string_view text);

    bool IsLogin = false;
    std::string Address;

private:
    WalletManager();
    void Call(const std::string& method, const std::string& text);
    void Answer(const std::string& method, const std::string& result);

    std::unique_ptr<WalletApp> app_;
    std::function<void(const std::string&)> AuthorizeAction;
    std::function<void(const std::string&, const std::string&)> SignatureAction;
};

}  // namespace game
