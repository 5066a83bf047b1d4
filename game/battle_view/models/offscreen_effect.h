#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "game/shell/engine_names.h"

namespace engine {
class Renderer;
}

namespace game {

/// On every pooled effect: hides it while it is off screen. A model that wears the effect disables it.
class objyh : public Component {
public:
    void BecameVisible() { SetShown(true); }
    void BecameInvisible() { SetShown(false); }
    /// The effect is leaving its pool: undoes whatever its last life did to it.
    void Renew();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void SetShown(bool shown);

    bool m_isv = true;
    float m_time = 0;  ///< Real seconds since the last check.
    /// A model that wears the effect fades it too.
    std::vector<std::pair<Ref<engine::Renderer>, float>> authored_alphas_;
};

/// Keeps its object facing the same way, however its parents turn.
class worldr : public Component {
public:
    static constexpr std::string_view kTypeName = "worldr";

private:
    // Late, so that no animation turns a parent afterwards.
    void OnLateUpdate() override { object().SetRotation({}); }
};

}  // namespace game
