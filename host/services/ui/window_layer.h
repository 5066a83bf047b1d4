#pragma once

namespace Tavrin::UI {

/// Puts the standard windows behind the launcher facade's window section. The launcher does this once as it
/// starts, before anything asks for a message box.
void InstallWindowLayer();

}  // namespace Tavrin::UI
