#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"
#include "host/services/wallet/wallet_connect_actions.h"

namespace Tavrin::Wallet {

/// Keys, signatures and the transaction flow through the user's wallet app.
class ETH {
public:
    /// Twelve new English words.
    static std::vector<std::string> CreateMnemonic();
    /// The account of a mnemonic: the private key in hexadecimal without "0x", and its address in lower case.
    /// The key is the master key of the phrase's seed, with no derivation path. A malformed phrase throws.
    static std::pair<std::string, std::string> CreateAccount(const std::string& mnemonic);
    /// The personal-message signature of the token, made here with the key; no wallet is involved.
    static Task<std::string> Personal(const std::string& privateKey, const std::string& token);
    /// Sends a transaction from `addressFrom` through the wallet app, once an account is bound, and ends by
    /// calling `callback` with its hash. An account other than `addressFrom` is refused with a message box; a
    /// refused or failed send ends with the empty text. A missing `callback` is refused before anything
    /// starts.
    static void SignTransactionAsync(std::string data, std::string addressTo, std::string addressFrom,
                                     std::string gas,
                                     std::function<void(const std::string&)> createTransactionback,
                                     std::function<void(const std::string&)> callback);

private:
    static engine::Routine Flow(TransactionInput transaction, std::function<void(const std::string&)> created,
                                std::function<void(const std::string&)> callback);
};

/// Keeps a routine waiting while the task has neither finished nor failed: `co_await wait.Wait()`.
template <class T>
class WaitForTask {
public:
    explicit WaitForTask(Task<T> source) : Source(std::move(source)) {}

    bool keepWaiting() const { return !Source.IsCompleted(); }
    engine::Routine Wait() const { return Waiting(Source); }

    Task<T> Source;

private:
    static engine::Routine Waiting(Task<T> task) {
        while (!task.IsCompleted()) co_await engine::NextFrame();
    }
};

/// The same, with the task's result at hand once it has finished; a failed task throws its failure.
template <class T>
class WaitForTaskResult : public WaitForTask<T> {
public:
    using WaitForTask<T>::WaitForTask;

    const T& Result() const { return this->Source.Result(); }
};

}  // namespace Tavrin::Wallet
