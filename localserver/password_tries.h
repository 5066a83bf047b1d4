#pragma once

#include <cstdint>
#include <string>

#include "localserver/storage/accounts.h"

namespace localserver {

class Services;

/// A sign-in by password, in three steps, so that the hash runs off the loop's thread: `BeginPasswordTry` and
/// `EndPasswordTry` on the loop's thread, `PasswordFits` between them on any other.
struct PasswordTry {
    AccountStatus status = AccountStatus::kInvalid;  ///< kOk while the hash is still to be checked.
    bool held_back = false;  ///< Refused unheard: the account or the address has failed too often of late.
    std::uint64_t guid = 0;
    std::string password_hash;
    std::string account_key;
    std::string address_key;
};

PasswordTry BeginPasswordTry(Services& services, const std::string& address, const std::string& username,
                             const std::string& password);
bool PasswordFits(const PasswordTry& attempt, const std::string& password);
/// Books the outcome, and gives the final status; a try that is held back by then is marked so.
AccountStatus EndPasswordTry(Services& services, PasswordTry& attempt, bool fits);

}  // namespace localserver
