#pragma once

namespace game {

/// Lets templates name the shell's components and the engine's.
void RegisterShellComponents();

}  // namespace game
