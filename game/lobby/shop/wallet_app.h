#pragma once

#include <functional>
#include <memory>
#include <string>

namespace game {

/// The external wallet application. A call is one method with one text argument; its answer comes later,
/// as a text of three fields "code/type/json", through the named result method of `WalletManager`.
class WalletApp {
public:
    /// Delivers an answer: the result method's name and its text.
    using Answer = std::function<void(const std::string& method, const std::string& result)>;

    virtual ~WalletApp() = default;
    virtual void Call(const std::string& method, const std::string& text, const Answer& answer) = 0;
};

/// The desktop has no wallet application: each call is logged and answered "cancelled" at once.
class AbsentWallet : public WalletApp {
public:
    void Call(const std::string& method, const std::string& text, const Answer& answer) override;
};

}  // namespace game
