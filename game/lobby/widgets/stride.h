#pragma once

#include <cstddef>

#include "game/shell/prelude.h"

namespace game {

/// Places one step apart along a line, as a template marks them: an object where the first stands, whose
/// child stands one step on from it.
struct Stride {
    Vec3 first;
    Vec3 step;

    /// `first` is the mark of the first place, and its only child that of the second.
    static Stride Of(const Object& first) {
        return {first.local_position(), first.child(0).local_position()};
    }

    Vec3 At(std::size_t index) const { return first + step * static_cast<float>(index); }
};

}  // namespace game
