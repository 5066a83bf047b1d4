#pragma once

#include <string>

#include "game/shell/params.h"

namespace game {

/// A message from one part of the game to whoever listens for its name.
struct s_message {
    std::string name;
    float time = 0;  ///< Seconds until it is delivered.
    Params m_object;
};

}  // namespace game
