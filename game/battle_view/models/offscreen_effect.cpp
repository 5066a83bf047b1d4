/*
 * Checks about every 0.3 real seconds whether an effect is on screen, and switches its renderers,
 * layer and animator when the answer changes.
 */
#include "game/battle_view/models/offscreen_effect.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/animator.h"
#include "engine/scene/renderer.h"
#include "game/battle_view/models/visibility.h"

namespace game {
namespace {

constexpr float kCheckPeriod = 0.3f;

}  // namespace

void objyh::Renew() {
    // A model that wore the effect has left this component disabled, and so without its checks.
    SetEnabled(true);
    BecameVisible();
    for (const auto& [renderer, alpha] : authored_alphas_) {
        // The list dates from creation, so a renderer in it may be gone by now.
        if (renderer) renderer->material().alpha = alpha;
    }
}

void objyh::OnCreate() {
    for (const auto& renderer : object().GetComponentsInChildren<engine::Renderer>(engine::Search::kAll)) {
        authored_alphas_.emplace_back(renderer, renderer->material().alpha);
    }
}

// Spreads the checks of many effects over the period.
void objyh::OnStart() { m_time = engine::Random::Range(0.0f, kCheckPeriod); }

void objyh::OnLateUpdate() {
    m_time += engine::Time::real_delta();
    if (m_time < kCheckPeriod) return;
    m_time = 0;
    // Acts only on a change, so that a steady effect is not walked through at each check.
    if (IsOnScreen(object().position()) != m_isv) SetShown(!m_isv);
}

void objyh::SetShown(bool shown) {
    m_isv = shown;
    SetDrawn(object(), shown);
    if (const auto animator = object().GetComponent<engine::Animator>()) animator->SetEnabled(shown);
}

}  // namespace game
