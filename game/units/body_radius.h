#pragma once

#include <string>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace game {

/// A model's action script, "unit/<model>/<model>.xml", less its extension.
std::string ActionScriptPath(const std::string& model);

/// Parses a model's action script into `document` and returns its root `unit`: none, with the fault logged,
/// when the script is missing or malformed or has another root.
pugi::xml_node ReadActionScript(const std::string& model, pugi::xml_document& document);

/// The radius of a body whose script gives none.
inline constexpr int kDefaultBodyRadius = 5000;

/// The `round` of a script's root `unit`. Throws `std::invalid_argument` when it is no integer.
int BodyRadius(const pugi::xml_node& unit);

/// A model's collision radius in world units, from its action script. The rules depend on it, so it is read
/// here, with or without a model on screen; a fault is logged and leaves the default.
int BodyRadius(const std::string& model);

}  // namespace game
