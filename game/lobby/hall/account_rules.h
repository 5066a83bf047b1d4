#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// What is wrong with a form, as a text key; none when it may be sent. The service has rules of its own.

/// A problem with the password comes before one with the name.
std::optional<std::string> RegistrationProblem(std::string_view name, std::string_view password,
                                               std::string_view repeated);
std::optional<std::string> PasswordChangeProblem(std::string_view name, std::string_view old_password,
                                                 std::string_view new_password, std::string_view repeated);

/// "RX" and twelve digits and small letters.
std::string RandomAccountName();
/// Six digits.
std::string RandomPassword();

}  // namespace game
