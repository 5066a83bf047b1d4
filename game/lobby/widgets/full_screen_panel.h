#pragma once

#include "game/lobby/widgets/back_panel.h"

namespace game {

/// The base of a screen that takes the hall's place, under the back bar.
class FullScreenPanel : public BEventListener {
protected:
    /// Call once, from OnInit.
    void ShowBackBar(BackPanel::Mode mode);

    /// What the bar's back button does: returns to the hall.
    virtual void Back();
    /// Closes the screen and the bar, for a screen that leads on to another.
    void CloseWithBar();
};

}  // namespace game
