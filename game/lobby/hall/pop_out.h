#pragma once

#include "game/shell/prelude.h"

namespace game {

/// A view of the hall whose "main_panel" grows out of a button and shrinks back into it.
class PopOut {
public:
    PopOut(BEventListener& hall, Object& root, const Vec3& origin)
        : hall_(hall), root_(root), origin_(origin) {
        root.SetActive(false);
    }

    Object& root() const { return *root_; }
    Object& main_panel() const { return root_->Child("main_panel"); }

    void Open() const;
    /// Shrinks the view, and then hides it.
    void Close() const;
    void Hide() const { root_->SetActive(false); }

private:
    BEventListener& hall_;
    Ref<Object> root_;
    Vec3 origin_;
};

}  // namespace game
