#include "localserver/password_tries.h"

#include "engine/core/log.h"
#include "engine/io/address_share.h"
#include "localserver/services.h"
#include "localserver/storage/secrets.h"

namespace localserver {
namespace {

/// Neither the account nor the address is being slowed down.
bool MayTry(Services& services, const PasswordTry& attempt, std::uint64_t now) {
    return services.guesses.MayTry(attempt.account_key, now) &&
           services.guesses.MayTry(attempt.address_key, now);
}

}  // namespace

PasswordTry BeginPasswordTry(Services& services, const std::string& address, const std::string& username,
                             const std::string& password) {
    PasswordTry attempt{.account_key = "account " + username,
                        .address_key = "address " + engine::io::AddressShare(address)};
    const std::uint64_t now = services.now();
    if (!MayTry(services, attempt, now)) {
        attempt.held_back = true;
        attempt.status = AccountStatus::kWrongPassword;
        return attempt;
    }
    const Accounts::Candidate candidate = services.accounts.Find(username, password);
    attempt.status = candidate.status;
    attempt.guid = candidate.guid;
    attempt.password_hash = candidate.password_hash;
    // Names are guessed too, but only an existing account can be slowed down for its own sake.
    if (attempt.status == AccountStatus::kUnknownName) services.guesses.Failed(attempt.address_key, now);
    return attempt;
}

bool PasswordFits(const PasswordTry& attempt, const std::string& password) {
    return attempt.status == AccountStatus::kOk && PasswordMatches(password, attempt.password_hash);
}

AccountStatus EndPasswordTry(Services& services, PasswordTry& attempt, bool fits) {
    if (attempt.status != AccountStatus::kOk) return attempt.status;
    const std::uint64_t now = services.now();
    // Tries sent together all begin before the first hash is done: one whose hash comes after others have
    // failed is held back as it would have been had it come after them.
    if (!MayTry(services, attempt, now)) {
        attempt.held_back = true;
        return AccountStatus::kWrongPassword;
    }
    if (fits) {
        services.guesses.Succeeded(attempt.account_key);
        return AccountStatus::kOk;
    }
    services.guesses.Failed(attempt.account_key, now);
    services.guesses.Failed(attempt.address_key, now);
    return AccountStatus::kWrongPassword;
}

}  // namespace localserver
