#pragma once

namespace swing {

/// Lets templates name the chains, their colliders and their controllers.
void RegisterComponents();

}  // namespace swing
