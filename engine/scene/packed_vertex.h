#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/mesh.h"

namespace engine {

/// A vertex as the graphics card holds it: 32 bytes where a `Vertex` takes 56, which an arena's two hundred
/// thousand vertices feel. The position and texture coordinates keep every bit; the rest keeps steps finer
/// than a shade of a pixel.
struct PackedVertex {
    Vec3 position;
    std::array<std::int16_t, 3> normal;  ///< In steps of 1/32767 along its direction.
    /// The shader reads the pose and the glow as the two bytes of one more short after the normal.
    std::uint8_t pose;
    std::uint8_t glow;                  ///< In steps of 1/255.
    std::array<std::uint8_t, 4> color;  ///< In steps of 1/255.
    Vec2 uv;

    /// A pose must lie in 0..255.
    static PackedVertex Pack(const Vertex& vertex);
    Vertex Unpack() const;
};

static_assert(sizeof(PackedVertex) == 32);

}  // namespace engine
