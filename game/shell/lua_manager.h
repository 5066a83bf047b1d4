#pragma once

#include "game/shell/singleton.h"

namespace game {

/// The place of a script runtime among the managers. The game has none, so it does nothing.
class LuaManager : public SceneSingleton<LuaManager> {};

}  // namespace game
