#pragma once

namespace Tavrin::Avatar {

/// The editor camera's modes; 0 to 3 are also the indexes of their buttons.
enum class ControllerState { None = -1, Move = 0, Rotate = 1, Scale = 2, Pen = 3 };

}  // namespace Tavrin::Avatar
