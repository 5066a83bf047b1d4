/*
 * Turns elapsed real time into a blend between two values, which the subclasses apply to an
 * object's position, scale or alpha. Each animation step subtracts the delay, folds the laps by
 * style, eases the result and hands it to Show. Reset must precede enabling in Play, so that the
 * finished flag is already clear.
 */
#include "engine/ui/tween.h"

#include <cmath>

#include "engine/core/data.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/widget.h"

namespace engine::ui {

void Tween::Reset() {
    elapsed_ = 0;
    finished_ = false;
    Show(0);
}

void Tween::Play() {
    Reset();
    SetEnabled(true);
}

void Tween::OnEnable() {
    // A tween disabled halfway resumes where it stopped, unless it replays.
    if (finished_ || replays_) Reset();
}

void Tween::OnAnimate() {
    if (finished_) return;
    elapsed_ += Time::real_delta();
    if (elapsed_ < delay) return Show(0);
    // A duration of 0 counts as one full lap, which avoids the division and finishes a kOnce tween
    // on its first step past the delay.
    const float laps = duration > 0 ? (elapsed_ - delay) / duration : 1;
    float progress = laps;
    if (style == Style::kLoop) progress = std::fmod(laps, 1.0f);
    // Folds the laps into a triangle: 0.25 gives 0.25, 1.25 gives 0.75 on the way back, and 2
    // gives 0.
    if (style == Style::kPingPong) progress = 1 - std::abs(std::fmod(laps, 2.0f) - 1);
    Show(Ease(easing, progress));
    finished_ = style == Style::kOnce && laps >= 1;
    if (finished_ && !replays_) SetEnabled(false);
}

void Tween::Load(const Data& data) {
    data.Read("duration", duration);
    data.Read("delay", delay);
    data.Read("easing", easing,
              {{"linear", Easing::kLinear},
               {"in", Easing::kIn},
               {"out", Easing::kOut},
               {"in_out", Easing::kInOut},
               {"bounce_in", Easing::kBounceIn},
               {"bounce_out", Easing::kBounceOut}});
    data.Read("style", style,
              {{"once", Style::kOnce}, {"loop", Style::kLoop}, {"ping_pong", Style::kPingPong}});
    data.Read("replay", replays_);
}

void TweenPosition::Load(const Data& data) {
    Tween::Load(data);
    // A missing end defaults to where the object stands at load, so data can name just the other
    // one.
    from = data["from"].Or(object().local_position());
    to = data["to"].Or(object().local_position());
}

void TweenPosition::Show(float blend) { object().SetLocalPosition(glm::mix(from, to, blend)); }

void TweenScale::Load(const Data& data) {
    Tween::Load(data);
    from = data["from"].Or(object().local_scale());
    to = data["to"].Or(object().local_scale());
}

void TweenScale::Show(float blend) { object().SetLocalScale(glm::mix(from, to, blend)); }

void TweenAlpha::Load(const Data& data) {
    Tween::Load(data);
    data.Read("from", from);
    data.Read("to", to);
}

void TweenAlpha::Show(float blend) { SetAlpha(object(), glm::mix(from, to, blend)); }

}  // namespace engine::ui
