// The battle's on-screen sticks.

#include "engine/core/templates.h"
#include "game/battle_view/input/joystick.h"

namespace app {

void WireSticks() { engine::Templates::Register<game::Joystick>(); }

}  // namespace app
