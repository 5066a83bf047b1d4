#include "app/wire.h"
#include "engine/core/templates.h"
#include "game/battle_view/input/joystick.h"

void app::WireSticks() { engine::Templates::Register<game::Joystick>(); }
