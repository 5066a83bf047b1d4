#include "host/services/web/log_mask.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/ascii_case.h"
#include "engine/core/split.h"

namespace Tavrin::Web {
namespace {

constexpr std::string_view kStars = "***";
constexpr std::array<std::string_view, 8> kSecretNames = {"password", "pwd", "token",         "signature",
                                                          "secret",   "sig", "authorization", "up_link"};

bool IsSecretName(std::string_view name) {
    const std::string lower = engine::AsciiLower(std::string(name));
    return std::any_of(kSecretNames.begin(), kSecretNames.end(), [&](std::string_view secret) {
        return secret.size() <= 3 ? lower == secret : lower.find(secret) != std::string::npos;
    });
}

void MaskJson(nlohmann::json& value) {
    if (value.is_object()) {
        for (auto& [name, member] : value.items()) {
            if (IsSecretName(name) && !member.is_null()) {
                member = kStars;
            } else {
                MaskJson(member);
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value) MaskJson(element);
    }
}

/// name=value pairs joined by "&", as forms and queries are.
std::string MaskPairs(std::string_view pairs) {
    std::string masked;
    std::string_view separator;
    for (const std::string_view pair : engine::Split(pairs, '&')) {
        masked.append(separator);
        separator = "&";
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && IsSecretName(pair.substr(0, equals))) {
            masked.append(pair.substr(0, equals + 1)).append(kStars);
        } else {
            masked.append(pair);
        }
    }
    return masked;
}

bool LooksLikePairs(std::string_view text) {
    return text.find('=') != std::string_view::npos &&
           text.find_first_of(" \n{}[]\"") == std::string_view::npos;
}

}  // namespace

std::string MaskSecrets(std::string_view text) {
    if (const auto first = text.find_first_not_of(" \t\r\n");
        first != std::string_view::npos && (text[first] == '{' || text[first] == '[')) {
        nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
        if (!value.is_discarded()) {
            MaskJson(value);
            return value.dump();
        }
    }
    return LooksLikePairs(text) ? MaskPairs(text) : std::string(text);
}

std::string MaskUrl(std::string_view url, bool pre_signed) {
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos) return std::string(url);
    const std::string_view head = url.substr(0, query + 1);
    if (pre_signed) return std::string(head) + std::string(kStars);
    return std::string(head) + MaskPairs(url.substr(query + 1));
}

}  // namespace Tavrin::Web
