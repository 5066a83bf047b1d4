#pragma once

#include <deque>

#include "engine/scene/ramp.h"
#include "engine/scene/renderer.h"

namespace engine {

/// Draws a fading ribbon along the way that its object has come since it was last enabled.
class TrailRenderer : public Renderer {
public:
    static constexpr std::string_view kTypeName = "TrailRenderer";

    TrailRenderer() : Renderer({.lit = false, .blend = Material::Blend::kAlpha, .two_sided = true}) {}

    void Load(const Data& data) override;
    std::optional<Drawing> Describe(const View& view) const override;

private:
    struct Mark {
        Vec3 position;
        double time;
    };

    void OnEnable() override { marks_.clear(); }
    void OnLateUpdate() override;

    float life_ = 0.3f;
    float width_ = 0.2f;
    Ramp<Color> colors_{Color(), Color().WithAlpha(0)};
    Ramp<float> sizes_{1, 0};
    std::deque<Mark> marks_;  ///< Newest first.
};

}  // namespace engine
