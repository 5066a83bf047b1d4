#include "localserver/storage/accounts.h"

#include <limits>

#include "engine/io/digest.h"
#include "localserver/storage/secrets.h"

namespace localserver {
namespace {

// In bytes: the account screen allows names of 6 to 18 characters, of up to three bytes each.
constexpr std::size_t kShortestName = 6;
constexpr std::size_t kLongestName = 54;
constexpr std::size_t kLongestPassword = 256;

}  // namespace

std::string Accounts::ReconnectHash(std::uint64_t guid, std::int32_t code) const {
    return KeyedHash(key_, std::to_string(guid) + ":" + std::to_string(code));
}

bool Accounts::IsValidPassword(std::string_view password) {
    return !password.empty() && password.size() <= kLongestPassword;
}

bool Accounts::AreValid(std::string_view username, std::string_view password) {
    return username.size() >= kShortestName && username.size() <= kLongestName && IsValidPassword(password);
}

Accounts::Candidate Accounts::Find(std::string_view username, std::string_view password) {
    if (!AreValid(username, password)) return {AccountStatus::kInvalid};
    const auto account =
        database_.FirstRow("SELECT guid, password_hash FROM accounts WHERE username = ?", {username});
    if (!account) return {AccountStatus::kUnknownName};
    return {AccountStatus::kOk, account->number(0), account->bytes(1)};
}

AccountStatus Accounts::Register(std::string_view username, std::string_view password_hash) {
    if (database_.FirstRow("SELECT guid FROM accounts WHERE username = ?", {username}))
        return AccountStatus::kNameTaken;
    database_.Run("INSERT INTO accounts (guid, username, password_hash) VALUES (?, ?, ?)",
                  {database_.NewGuid(), username, password_hash});
    return AccountStatus::kOk;
}

void Accounts::SetPasswordHash(std::uint64_t guid, std::string_view password_hash) {
    database_.Run("UPDATE accounts SET password_hash = ?, reconnect_hash = NULL WHERE guid = ?",
                  {password_hash, guid});
}

std::optional<std::uint64_t> Accounts::FindToken(std::string_view token) {
    const std::string hash = KeyedHash(key_, token);
    if (const auto account = database_.FirstRow("SELECT guid FROM accounts WHERE token_hash = ?", {hash})) {
        return account->number(0);
    }
    // Tokens were once stored as their bare SHA-256: such an account is kept, and its hash keyed from now on.
    if (const auto account = database_.FirstRow("SELECT guid FROM accounts WHERE token_hash = ?",
                                                {engine::io::Sha256Hex(token)})) {
        database_.Run("UPDATE accounts SET token_hash = ? WHERE guid = ?", {hash, account->number(0)});
        return account->number(0);
    }
    return std::nullopt;
}

std::uint64_t Accounts::AddToken(std::string_view token) {
    const std::string hash = KeyedHash(key_, token);
    const std::uint64_t guid = database_.NewGuid();
    database_.Run("INSERT INTO accounts (guid, token_hash) VALUES (?, ?)", {guid, hash});
    return guid;
}

std::int32_t Accounts::IssueReconnectCode(std::uint64_t guid) {
    const std::int32_t code = 1 + RandomBelow(std::numeric_limits<std::int32_t>::max());
    database_.Run("UPDATE accounts SET reconnect_hash = ? WHERE guid = ?", {ReconnectHash(guid, code), guid});
    wrong_reconnect_codes_.erase(guid);
    return code;
}

// Counted in memory: a refused reconnection stores nothing, so a mark in the database would be undone with
// it. Only guesses at a code that exists are counted, so that the counts are at most one per account.
bool Accounts::IsReconnectCode(std::uint64_t guid, std::int32_t code) {
    const auto account = database_.FirstRow("SELECT reconnect_hash FROM accounts WHERE guid = ?", {guid});
    if (!account || account->bytes(0).empty()) return false;
    int& wrong = wrong_reconnect_codes_[guid];
    if (wrong >= kMostReconnectTries) return false;
    if (account->bytes(0) == ReconnectHash(guid, code)) {
        wrong_reconnect_codes_.erase(guid);
        return true;
    }
    ++wrong;
    return false;
}

}  // namespace localserver
