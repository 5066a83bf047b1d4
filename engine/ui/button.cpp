#include "engine/ui/button.h"

#include "engine/core/data.h"
#include "engine/core/time.h"

namespace engine::ui {
namespace {

constexpr float kSecondsToShrink = 0.07f;

}  // namespace

void Button::Load(const Data& data) { data.Read("pressed_scale", pressed_scale_); }

void Button::OnAnimate() {
    ShowShrink(Clamp01(shrink_ + (pressed_ ? 1 : -1) * Time::real_delta() / kSecondsToShrink));
}

void Button::OnDisable() {
    pressed_ = false;
    ShowShrink(0);
}

void Button::ShowShrink(float shrink) {
    if (shrink == shrink_) return;
    // A scale that someone else has set meanwhile becomes the new size at rest.
    if (shrink_ == 0 || object().local_scale() != written_scale_) rest_scale_ = object().local_scale();
    shrink_ = shrink;
    written_scale_ = rest_scale_ * Lerp(1.0f, pressed_scale_, shrink);
    object().SetLocalScale(written_scale_);
}

}  // namespace engine::ui
