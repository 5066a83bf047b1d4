/*
 * Starts position, alpha and scale animations on scene objects. The three public functions differ
 * only in the tween component they name; Start finds or adds it, fills it in and plays it once.
 */
#include "game/shell/tween_manager.h"

#include "engine/ui/tween.h"

namespace game {
namespace {

template <class Tween, class Value>
void Start(const Ref<Object>& obj, float duration, const Value& from, const Value& to, int effect,
           float delay) {
    // The object may have been destroyed since the caller took its reference; then nothing
    // happens.
    if (!obj.handle().IsAlive()) return;
    // Reusing the component means a new tween takes over from one of the same kind, while
    // different kinds run side by side.
    Tween& tween = obj->GetOrAddComponent<Tween>();
    tween.from = from;
    tween.to = to;
    tween.duration = duration;
    tween.delay = delay;
    tween.style = Tween::Style::kOnce;
    // A number outside the range is not cast, and the component keeps the easing it already had.
    if (effect >= TweenManager::kLinear && effect <= TweenManager::kBounceOut) {
        tween.easing = static_cast<engine::ui::Easing>(effect);
    }
    tween.Play();
}

}  // namespace

void TweenManager::Add_Tween_Postion(Ref<Object> obj, float duration, const Vec3& from, const Vec3& to,
                                     int effect, float delay) {
    Start<engine::ui::TweenPosition>(obj, duration, from, to, effect, delay);
}

void TweenManager::Add_Tween_Alpha(Ref<Object> obj, float duration, float from, float to, int effect,
                                   float delay) {
    Start<engine::ui::TweenAlpha>(obj, duration, from, to, effect, delay);
}

void TweenManager::Add_Tween_Scale(Ref<Object> obj, float duration, const Vec3& from, const Vec3& to,
                                   int effect, float delay) {
    Start<engine::ui::TweenScale>(obj, duration, from, to, effect, delay);
}

}  // namespace game
