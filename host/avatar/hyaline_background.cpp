#include "host/avatar/hyaline_background.h"

#include "engine/core/data.h"
#include "engine/desktop/overlay_window.h"
#include "host/core/client_console.h"

namespace Tavrin::Avatar {

void HyalineBackground::Load(const engine::Data& data) { data.Read("strProduct", strProduct); }

void HyalineBackground::OnCreate() {
    const engine::desktop::OverlayResult result = engine::desktop::MakeOverlayWindow(strProduct);
    if (!result.found) {
        Client::Console::WriterWarning("no window is titled " + strProduct);
    } else if (!result.see_through) {
        Client::Console::WriterWarning(
            "this desktop cannot show through the window or pass clicks beneath it");
    }
}

}  // namespace Tavrin::Avatar
