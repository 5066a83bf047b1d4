#pragma once

namespace engine {

/// Lets templates name the components of docs/scene.md.
void RegisterSceneComponents();

}  // namespace engine
