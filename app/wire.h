#pragma once

namespace app {

/// Joins the layers: registers every panel and component type and fills every hook, by running each file of
/// app/wiring/. Calling it again changes nothing.
void Wire();

}  // namespace app
