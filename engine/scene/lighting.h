#pragma once

#include <vector>
#include "engine/core/color.h"

#include "engine/core/component.h"

namespace engine {

/// One warm sun, a blue ambient light, a soft rim and, if wanted, fog.
struct Light {
    Vec2 sun_angles{50, -30};  ///< Pitch and yaw of its rays.
    Color sun = Color::Rgb(0x6B5429);
    Color ambient = Color::Rgb(0xADBFE0);
    Color bounce = Color::Rgb(0x8C94B3);
    Color rim = Color::Rgb(0x38424D);
    Color fog = Color::Rgb(0xC9DDF2);
    Vec2 fog_range;  ///< Empty for no fog.
};

/// Sets the light of the whole scene.
class Lighting : public Component {
public:
    static constexpr std::string_view kTypeName = "Lighting";

    /// That of the first running Lighting, or the default.
    static Light Current();
    /// The same, of these alone.
    static Light Current(const std::vector<Ref<Lighting>>& lightings);

    void Load(const Data& data) override;
    bool gathered() const final { return true; }

    Light light;
};

}  // namespace engine
