#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace localserver {

/// An unpredictable number from 0 to `bound` - 1.
std::int32_t RandomBelow(std::int32_t bound);

/// 32 unpredictable hexadecimal digits.
std::string RandomCode();

/// The server's own key for hashing what it stores: read from `folder`/server.key, which is made, readable
/// by its owner alone, with a fresh key when it is missing.
std::string LoadOrCreateServerKey(const std::string& folder);

/// 64 hexadecimal digits of HMAC-SHA256 under `key`: a stored token or code tells nothing without the key.
std::string KeyedHash(std::string_view key, std::string_view text);

/// A fresh salt followed by the password's scrypt key.
std::string HashPassword(std::string_view password);
bool PasswordMatches(std::string_view password, std::string_view hash);

}  // namespace localserver
