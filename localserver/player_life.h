#pragma once

#include <cstdint>
#include <string>

#include "localserver/storage/players.h"

namespace localserver {

class Services;

/// A name from the table's two columns of name parts; the guid when they are empty.
std::string DrawName(std::uint64_t guid);

/// A level 1 player with a drawn name that no other player has, if a few draws find one, and the starter role
/// deployed.
Player NewPlayer(Services& services, std::uint64_t guid);

/// Starts a new day, and a new week, if one has begun since the last call. Days are those of UTC+8, and weeks
/// start on Monday.
void ApplyDueResets(kez::player_t& player, std::uint64_t now);

}  // namespace localserver
