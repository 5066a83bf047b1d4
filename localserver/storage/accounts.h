#pragma once

#include <cstdint>
#include <string_view>

#include "localserver/storage/database.h"

namespace localserver {

/// The account service's replies, as they travel.
enum class AccountStatus : int {
    kOk = 0,
    kInvalid = -1,  ///< The name or password is empty, too short or too long.
    kUnknownName = -2,
    kNameTaken = -2,  ///< The same number, answering a registration.
    kWrongPassword = -3,
};

/// Who may sign in. Passwords, tokens and reconnect codes are stored only as hashes.
class Accounts {
public:
    struct Verdict {
        AccountStatus status;
        std::uint64_t guid = 0;  ///< Only with kOk.
    };

    explicit Accounts(Database& database) : database_(database) {}

    AccountStatus Register(std::string_view username, std::string_view password);
    Verdict Verify(std::string_view username, std::string_view password);
    AccountStatus ChangePassword(std::string_view username, std::string_view old_password,
                                 std::string_view new_password);

    /// The account that a launch token stands for; a token not seen before, the empty one included, gets a
    /// new one.
    std::uint64_t GuidOfToken(std::string_view token);

    /// Voids the account's previous code.
    std::int32_t IssueReconnectCode(std::uint64_t guid);
    bool IsReconnectCode(std::uint64_t guid, std::int32_t code);

private:
    Database& database_;
};

}  // namespace localserver
