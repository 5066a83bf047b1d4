#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace localserver {

/// An unpredictable number from 0 to `bound` - 1.
std::int32_t RandomBelow(std::int32_t bound);

/// 32 unpredictable hexadecimal digits.
std::string RandomCode();

/// A fresh salt followed by the password's scrypt key.
std::string HashPassword(std::string_view password);
bool PasswordMatches(std::string_view password, std::string_view hash);

}  // namespace localserver
