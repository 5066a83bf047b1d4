/*
 * Creates accounts and signs messages locally, and sends transactions through the connected wallet
 * app. The local calls lean on the mnemonic and key functions; sending starts a routine that
 * waits, frame by frame, first for a bound account and then for the wallet's answer. The outcome
 * reaches the caller through `callback`.
 */
#include "host/services/wallet/eth.h"

#include "host/core/failures.h"
#include "host/core/frame_hub.h"
#include "host/services/ui/standard_windows.h"
#include "host/services/wallet/keys.h"
#include "host/services/wallet/mnemonic.h"

namespace Tavrin::Wallet {
namespace {

constexpr const char* kMismatch = "Authorization wallet and account binding wallet are inconsistent";

}  // namespace

std::vector<std::string> ETH::CreateMnemonic() { return Wallet::CreateMnemonic(); }

std::pair<std::string, std::string> ETH::CreateAccount(const std::string& mnemonic) {
    const Seed seed = MnemonicToSeed(mnemonic);
    const MasterKey master = MasterKeyFromSeed(seed);
    return {master.key.Hex(), AddressOf(master.key)};
}

Task<std::string> ETH::Personal(const std::string& privateKey, const std::string& token) {
    // A malformed key throws in FromHex; catching it here turns it into a failed task, so callers
    // handle one kind of failure.
    try {
        return Task<std::string>::FromResult(SignPersonalMessage(PrivateKey::FromHex(privateKey), token));
    } catch (...) {
        return Task<std::string>::FromException(std::current_exception());
    }
}

void ETH::SignTransactionAsync(std::string data, std::string addressTo, std::string addressFrom,
                               std::string gas, std::function<void(const std::string&)> createTransactionback,
                               std::function<void(const std::string&)> callback) {
    // Without it the flow could tell nobody how it ended.
    if (!callback) throw ArgumentNullException("callback");
    TransactionInput transaction{.from = std::move(addressFrom),
                                 .to = std::move(addressTo),
                                 .gas = std::move(gas),
                                 .data = std::move(data),
                                 .chainId = WalletConnectActions::session().ChainId()};
    FrameHub::OnStartCoroutine(
        Flow(std::move(transaction), std::move(createTransactionback), std::move(callback)));
}

// The arguments are taken by value because the routine lives on across frames, after
// SignTransactionAsync has returned.
engine::Routine ETH::Flow(TransactionInput transaction, std::function<void(const std::string&)> created,
                          std::function<void(const std::string&)> callback) {
    WalletSession& session = WalletConnectActions::session();
    // Handed out before any waiting, so the caller has the connection URI while the user has yet
    // to connect.
    if (created) created(session.ConnectionUri());
    // A session with an account already bound skips the prompt and goes straight to the address
    // check.
    if (session.Accounts().empty()) {
        while (!session.ReadyForUserPrompt()) co_await engine::NextFrame();
        session.OpenWallet();
        while (session.Accounts().empty()) co_await engine::NextFrame();
    }
    // The same address in other letters is another binding, as the wallet app sees it.
    if (session.Accounts().front() != transaction.from) {
        UI::Windows::MsgBox(kMismatch);
        callback("");
        co_return;
    }
    const WaitForTaskResult<std::string> sent(WalletConnectActions::instance().SendTransaction(transaction));
    engine::Routine wait = sent.Wait();
    co_await wait;
    // `Result()` throws for a failed task, so the fault is tested first and reported as the empty
    // text.
    callback(sent.Source.IsFaulted() ? std::string() : sent.Result());
}

}  // namespace Tavrin::Wallet
