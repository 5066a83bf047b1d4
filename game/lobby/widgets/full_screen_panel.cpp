/*
 * Shows the back bar along with a screen and takes both down again, with Back also bringing the
 * hall up.
 */
#include "game/lobby/widgets/full_screen_panel.h"

namespace game {

void FullScreenPanel::ShowBackBar(BackPanel::Mode mode) {
    GUIRoot::ShowGUI("BackPanel", {static_cast<int>(mode)});
    OnMessage(BackPanel::kBackMessage, &FullScreenPanel::Back);
}

void FullScreenPanel::Back() {
    CloseWithBar();
    GUIRoot::ShowGUI("HallPanel", {});
}

void FullScreenPanel::CloseWithBar() {
    GUIRoot::HideGUI("BackPanel", true);
    CloseSelf();
}

}  // namespace game
