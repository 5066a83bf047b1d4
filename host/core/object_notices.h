#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"

namespace Tavrin {

class FrameHub;
enum class EngineEventNames : std::int32_t;

/// The pointer and visibility notifications of the objects whose hubs listen for them: the pointer over an
/// object's collider, pressed on it, dragged from it and let go, as the main camera sees it; and an object's
/// renderers coming into and going out of every camera's view. Only watched objects cost anything.
class ObjectNotices {
public:
    /// Whether the kind is one of the pointer's or the visibility's.
    static bool Follows(EngineEventNames kind);
    /// Once per hub; a hub that is gone is dropped.
    static void Watch(engine::Ref<FrameHub> hub);
    /// Once a frame, by the pump.
    static void Step();

private:
    struct Watched {
        engine::Ref<FrameHub> hub;
        bool visible = false;
    };
    static void StepPointer();
    static void StepVisibility();

    static inline std::vector<Watched> watched_;
    static inline engine::Ref<FrameHub> hovered_;
    static inline engine::Ref<FrameHub> pressed_;
    static const bool kReset;
};

}  // namespace Tavrin
