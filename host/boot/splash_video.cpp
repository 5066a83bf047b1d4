/*
 * Measures the splash in real time from Play: OnUpdate raises the widget's alpha, then reports the
 * end.
 */
#include "host/boot/splash_video.h"

#include <algorithm>

#include "engine/core/data.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/widget.h"

namespace Tavrin {

void SplashVideo::Load(const engine::Data& data) {
    data.Read("length", length);
    data.Read("fade", fade);
}

void SplashVideo::OnStart() { Play(); }

void SplashVideo::Play() {
    playing_ = true;
    started_ = engine::Time::real_now();
}

void SplashVideo::OnUpdate() {
    if (!playing_) return;
    const float played = static_cast<float>(engine::Time::real_now() - started_);
    // After 0.3 of a 0.6 second fade, alpha is 0.5.
    if (const auto widget = object().GetComponent<engine::ui::Widget>())
        widget->SetAlpha(fade > 0 ? std::min(played / fade, 1.0f) : 1.0f);
    if (played < length) return;
    // Cleared before the event, since Startup::Joint destroys this object while handling it.
    playing_ = false;
    endReached.Emit();
}

}  // namespace Tavrin
