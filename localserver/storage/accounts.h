#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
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
    kHeldBack = -4,  ///< Not tried: the account or the address has failed too often of late.
};

/// Who may sign in. Passwords are stored as scrypt hashes, tokens and reconnect codes as hashes keyed with
/// the server's own key.
class Accounts {
public:
    struct Verdict {
        AccountStatus status;
        std::uint64_t guid = 0;  ///< Only with kOk.
    };

    /// A reconnect code is void after this many wrong guesses at it, until the next one is issued.
    static constexpr int kMostReconnectTries = 5;

    Accounts(Database& database, std::string key) : database_(database), key_(std::move(key)) {}

    /// What a password is checked against, found without the slow hash: with kOk, the account and its stored
    /// hash; else why no hash can match.
    struct Candidate {
        AccountStatus status;
        std::uint64_t guid = 0;
        std::string password_hash;
    };

    static bool IsValidPassword(std::string_view password);
    static bool AreValid(std::string_view username, std::string_view password);

    Candidate Find(std::string_view username, std::string_view password);
    /// `password_hash` is `HashPassword`'s, which is too slow for the loop's thread; the name must be valid.
    AccountStatus Register(std::string_view username, std::string_view password_hash);
    /// Voids the reconnect code too.
    void SetPasswordHash(std::uint64_t guid, std::string_view password_hash);

    /// The account that a launch token stands for, the empty one included; nothing for a token not seen
    /// before.
    std::optional<std::uint64_t> FindToken(std::string_view token);
    /// A new account for a token not seen before.
    std::uint64_t AddToken(std::string_view token);

    /// Voids the account's previous code.
    std::int32_t IssueReconnectCode(std::uint64_t guid);
    bool IsReconnectCode(std::uint64_t guid, std::int32_t code);

private:
    std::string ReconnectHash(std::uint64_t guid, std::int32_t code) const;

    Database& database_;
    std::string key_;
    std::map<std::uint64_t, int> wrong_reconnect_codes_;
};

}  // namespace localserver
