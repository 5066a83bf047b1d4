#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

/// Parses JSON that may hold comments. Throws a ContentError that starts with `name`.
Json ParseJson(std::string_view text, std::string_view name);

/// Reads the asset `path`.json and resolves its "use", "with", "params" and "repeat" members.
Json LoadExpandedJson(const std::string& path);

}  // namespace engine
