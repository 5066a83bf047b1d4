#pragma once

#include <map>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace Tavrin::UI {

class UIWindow;

/// One full-screen canvas per depth, made on first use and kept for the whole run. A higher depth draws over
/// a lower one; depth 0 is drawn over the stack's first camera, behind the scene of the worlds' cameras. A
/// canvas is laid out for the reference resolution and scaled to fit the screen whole: by min(width /
/// reference width, height / reference height).
class UILayer {
public:
    /// Puts the window's root on the canvas of the depth, at the canvas's origin and scale.
    static void To(UIWindow& window, int depth);
    /// The canvas of a depth, made when missing.
    static engine::Object& Canvas(int depth);

    /// 1920 x 1080 unless the launcher's configuration says otherwise.
    static engine::Vec2 reference_resolution();
    /// Forgets the canvases, for a new launch in the same process.
    static void Reset();

private:
    static inline std::map<int, engine::Ref<engine::Object>> layers;
};

}  // namespace Tavrin::UI
