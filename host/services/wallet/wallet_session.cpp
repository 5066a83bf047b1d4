#include "host/services/wallet/wallet_session.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Tavrin::Wallet {
namespace {

std::exception_ptr NoWallet() {
    return std::make_exception_ptr(std::runtime_error("no wallet app can be reached from the desktop"));
}

}  // namespace

Task<> DesktopWalletSession::Connect() { return Task<>::FromException(NoWallet()); }
Task<> DesktopWalletSession::Disconnect() { return Task<>::FromResult(true); }
Task<std::string> DesktopWalletSession::Request(const std::string&, const nlohmann::json&) {
    return Task<std::string>::FromException(NoWallet());
}

}  // namespace Tavrin::Wallet
