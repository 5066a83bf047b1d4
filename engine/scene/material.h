#pragma once

#include <memory>
#include <string_view>

#include "engine/core/color.h"
#include "engine/scene/texture.h"

namespace engine {

class Data;

/// How a renderer's triangles are shaded. Each renderer has its own.
struct Material {
    enum class Blend { kOpaque, kAlpha, kAdditive };

    /// Overwrites the fields that `data`, or the resource that it names, mentions. A material read from a
    /// resource keeps its name as its shader.
    void Read(const Data& data);

    /// "_alpha" or "_white". False for any other name.
    bool SetFloat(std::string_view name, float value);
    /// "_TintColor". False for any other name.
    bool SetColor(std::string_view name, Color value);

    bool IsSeeThrough() const { return blend != Blend::kOpaque || alpha < 1; }

    bool lit = true;
    Blend blend = Blend::kOpaque;
    Color tint;
    float alpha = 1;
    float white = 0;
    float rim = 1;
    bool two_sided = false;
    bool depth_test = true;
    int order = 0;
    /// Multiplies the vertex colours at each vertex's texture coordinate; none paints with the colours alone.
    std::shared_ptr<Texture> texture;
    /// The named material resource that gave this one its shading; empty for one described in place. The
    /// names live as long as the program, so that materials copy cheaply.
    std::string_view shader;
};

}  // namespace engine
