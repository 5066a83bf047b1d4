#pragma once

#include "game/shell/engine_names.h"

namespace game {

/// Whether something standing at the point may be seen. With `open_top`, anything above the screen counts.
bool IsOnScreen(const Vec3& position, bool open_top = false);

/// Shows or hides the object and all below it, by their renderers and their layer. They stay active.
void SetDrawn(Object& root, bool drawn);

}  // namespace game
