#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/battle_view/scene/sample_track.h"
#include "game/shell/engine_names.h"

namespace game {

struct battle_effect;

/// The projectiles, areas and marks in the scene, by tid.
class EffectViews {
public:
    void Add(const battle_effect& be, const std::string& name);
    void Remove(int tid);
    void Clear();
    /// A short burst where the effect is, if that is on screen.
    void Burst(const battle_effect& be, const std::string& name, bool in_the_air) const;

    void AppendSamples();
    void Move();

    std::vector<Ref<Object>> objects() const;

private:
    using Curve = std::array<Vec3, 4>;

    struct View {
        Ref<Object> obj;
        SampleTrack track;
        std::optional<Curve> flight;
    };

    static Curve FlightOf(const battle_effect& be);

    std::map<int, View> views_;
};

}  // namespace game
