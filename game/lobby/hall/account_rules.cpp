/*
 * Tests the fields of a form one after another and returns the key of the first problem, so the
 * order of the tests decides which message a player sees. Generated accounts pass the registration
 * test, with a name of 14 characters.
 */
#include "game/lobby/hall/account_rules.h"

#include "engine/core/random.h"
#include "engine/core/utf8.h"

namespace game {
namespace {

// Both limits are inclusive: names of 6 and of 18 pass.
constexpr size_t kShortestName = 6;
constexpr size_t kLongestName = 18;

constexpr const char* kNoName = "StartPanel_009";
constexpr const char* kNameTooShort = "StartPanel_010";
constexpr const char* kNameTooLong = "StartPanel_011";
constexpr const char* kNoPassword = "StartPanel_013";
constexpr const char* kPasswordsDiffer = "StartPanel_015";

}  // namespace

std::optional<std::string> RegistrationProblem(std::string_view name, std::string_view password,
                                               std::string_view repeated) {
    if (password.empty()) return kNoPassword;
    if (password != repeated) return kPasswordsDiffer;
    // Counts UTF-16 units rather than the bytes of the UTF-8 text: six Chinese characters give 6,
    // not 18.
    const size_t length = engine::Utf16Length(name);
    if (length == 0) return kNoName;
    if (length < kShortestName) return kNameTooShort;
    if (length > kLongestName) return kNameTooLong;
    return std::nullopt;
}

std::optional<std::string> PasswordChangeProblem(std::string_view name, std::string_view old_password,
                                                 std::string_view new_password, std::string_view repeated) {
    if (name.empty()) return kNoName;
    if (old_password.empty()) return kNoPassword;
    if (new_password != repeated) return kPasswordsDiffer;
    return std::nullopt;
}

std::string RandomAccountName() {
    return "RX" + engine::UnguessableText("0123456789abcdefghijklmnopqrstuvwxyz", 12);
}

std::string RandomPassword() { return engine::UnguessableText("0123456789", 6); }

}  // namespace game
