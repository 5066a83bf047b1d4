#pragma once

#include <functional>
#include <optional>
#include <string>

namespace game {

/// Gives the bytes of the table of that name, or nothing when there is no such table.
using TableSource = std::function<std::optional<std::string>(const std::string& name)>;

/// The tables that ship with the game: the text assets "config/<name>".
TableSource PackagedTables();

}  // namespace game
