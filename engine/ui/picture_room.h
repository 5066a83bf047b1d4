#pragma once

#include <functional>

namespace engine {
class Object;
}

namespace engine::ui {

/// Work that the renderer can do for the interface's pictures while a scene loads, behind its loading
/// screen, rather than in the frame that first shows them: on a busy frame, a page of pictures that grows
/// makes a larger texture and copies itself into it, and a picture drawn from its vector file or a letter
/// from its outline takes its time.
class PictureRoom {
public:
    /// Room on the pages for this many screens' worth of pixels of pictures, from the current scene's first
    /// frame. A world service: a new scene asks anew.
    static void Reserve(float screens);
    /// What the current scene asked for, or 0.
    static float Reserved();

    /// Draws, now, the pictures and letters that the widgets of `tree` would show where they stand, inactive
    /// ones too, and keeps them for the current scene until they are first shown. Nothing where nothing
    /// draws, as in tests without a window.
    static void Prepare(const Object& tree);
    /// The drawing side says how it prepares pictures, and that it does not once it is gone.
    static void SetPreparer(std::function<void(const Object&)> preparer);

private:
    int scene_ = -1;
    float screens_ = 0;
};

}  // namespace engine::ui
