#pragma once

#include "game/shell/prelude.h"

namespace game {

/// A view of the hall whose "main_panel" grows out of a button and shrinks back into it, at "grows_from".
class PopOut {
public:
    PopOut(BEventListener& hall, Object& root) : hall_(hall), root_(root) { root.SetActive(false); }

    Object& root() const { return *root_; }
    Object& main_panel() const { return root_->Child("main_panel"); }

    void Open() const;
    /// Shrinks the view, and then hides it.
    void Close() const;
    void Hide() const { root_->SetActive(false); }

private:
    /// Read at each use, since the template anchors it to the screen.
    Vec3 Origin() const { return root_->Child("grows_from").local_position(); }

    BEventListener& hall_;
    Ref<Object> root_;
};

}  // namespace game
