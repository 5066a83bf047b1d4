#pragma once

#include <string>

namespace game {

// The names under which the four server links stand in the network manager's registry.
inline const std::string kGateLink = "ConnectTcp";
inline const std::string kGameLink = "GameTcp";
inline const std::string kBattleLink = "BattleTcp";  ///< Reliable UDP, despite the name.
inline const std::string kBattleStateLink = "BattleStateTcp";

}  // namespace game
