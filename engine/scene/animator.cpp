/*
 * Plays the controller's states on bound objects. Each frame OnAnimate advances the layers from
 * the lowest up, lays each layer's state or cross-fade over the pose so far, and writes the result
 * once, in Apply. Channels, bindings and poses share one index, so the three must keep the same
 * order and size. Load must come before playback, since it makes the bindings and sizes the
 * layers; Play and CrossFade just change a layer, and the objects follow at the next OnAnimate.
 */
#include "engine/scene/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/data.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/scene/animation.h"

namespace engine {
namespace {

using Kind = Channel::Kind;

/// Seconds in which a finished state gives way.
constexpr float kExitFade = 0.12f;

Vec4 Packed(const Quat& rotation) { return {rotation.x, rotation.y, rotation.z, rotation.w}; }
Quat Unpacked(const Vec4& value) { return {value.w, value.x, value.y, value.z}; }

Vec4 ValueOn(const Object& target, Kind kind) {
    if (kind == Kind::kPosition) return {target.local_position(), 0};
    if (kind == Kind::kRotation) return Packed(target.local_rotation());
    if (kind == Kind::kScale) return {target.local_scale(), 0};
    // A property also ends up here; its rest value goes unused, as Blend and Apply leave it out.
    return Vec4(target.active());
}

void Write(Object& target, const Channel& channel, const Vec4& value) {
    switch (channel.kind) {
        case Kind::kPosition:
            return target.SetLocalPosition(value);
        case Kind::kRotation:
            return target.SetLocalRotation(Unpacked(value));
        case Kind::kScale:
            return target.SetLocalScale(value);
        case Kind::kActive:
            // A blended flag is a fraction, so a fade switches the object about halfway: 0.4 is
            // off, 0.5 is on.
            return target.SetActive(value.x >= 0.5f);
        case Kind::kProperty:
            for (int i = 0; i < target.component_count(); ++i)
                target.component(i).SetProperty(channel.property, value);
    }
}

// A relative track builds on the rest pose: positions add, rotations and scales multiply, so a
// rest scale of 2 grown by 1.5 gives 3.
Vec4 Sample(const Track& track, float time, Kind kind, const Vec4& rest) {
    const Vec4 value = track.Sample(time);
    if (kind == Kind::kRotation) return Packed((track.relative ? Unpacked(rest) : Quat()) * Euler(value));
    if (!track.relative) return value;
    return kind == Kind::kScale ? rest * value : rest + value;
}

}  // namespace

void Animator::Load(const Data& data) {
    controller_ = AnimationController::Read(data["controller"]);
    const std::string first = data["default"].Or(controller_->default_state);
    default_state_ = controller_->Find(first);
    if (!default_state_ && !first.empty()) data.Fail("there is no state \"" + first + "\"");
    data.Read("speed", speed_);
    for (const Channel& channel : controller_->channels) {
        // A channel without a target still gets a binding, to keep the indices in step; Apply
        // passes over it.
        Ref<Object> target = object().Find(channel.target);
        if (!target) target = object().FindDescendant(channel.target, Search::kAll);
        bindings_.push_back({target, target ? ValueOn(*target, channel.kind) : Vec4()});
    }
    Restart();
}

void Animator::Remap(const CloneMap& map) {
    for (Binding& binding : bindings_) map.Apply(binding.target);
    // No count of 0 or more equals -1, so the next check restarts the copy from its default state.
    deactivations_seen_ = -1;
}

void Animator::Play(std::string_view name, float normalized_time) {
    if (const AnimationState* state = Request(name))
        layers_[state->layer] = {{state, normalized_time * state->length}};
}

void Animator::CrossFade(std::string_view name, float normalized_duration) {
    const AnimationState* state = Request(name);
    if (!state) return;
    LayerPlayback& layer = layers_[state->layer];
    // A fade interrupted past its half goes on from its target, otherwise from the state it was
    // leaving: of 0.4 seconds, 0.3 keeps the target and 0.1 drops it.
    if (layer.fade && layer.fade->elapsed > layer.fade->duration / 2) layer.current = layer.fade->to;
    // A quarter of a 2-second state fades for 0.5 seconds. On a layer that plays nothing, the new
    // state's own length serves.
    layer.fade =
        Fade{{state}, normalized_duration * (layer.current.state ? layer.current.state : state)->length};
}

void Animator::Restart() {
    layers_.assign(controller_ ? controller_->layer_count : 0, {});
    if (default_state_) layers_[default_state_->layer].current.state = default_state_;
}

bool Animator::HasState(std::string_view state) const { return controller_ && controller_->Find(state); }

std::string_view Animator::current_state(int layer) const {
    const AnimationState* state = layer < std::ssize(layers_) ? layers_.at(layer).current.state : nullptr;
    return state ? std::string_view(state->name) : std::string_view();
}

float Animator::normalized_time(int layer) const {
    if (current_state(layer).empty()) return 0;
    const Playback& current = layers_[layer].current;
    return static_cast<float>(current.time / current.state->length);
}

void Animator::RestartIfReactivated() {
    // The exchange records the count, so of OnEnable and Request the first to notice a
    // deactivation restarts, and the second keeps what was asked for since.
    if (std::exchange(deactivations_seen_, object().deactivations()) != object().deactivations()) Restart();
}

const AnimationState* Animator::Request(std::string_view name) {
    // Settled now, so that a state asked of a hidden object is still there when it is shown.
    RestartIfReactivated();
    if (HasState(name)) return controller_->Find(name);
    Log::Warning("The animator of \"{}\" has no state \"{}\"", object().Path(), name);
    return nullptr;
}

void Animator::OnAnimate() {
    Pose pose(bindings_.size());
    for (LayerPlayback& layer : layers_) {
        Advance(layer, Time::delta() * speed_);
        // Both sides of a fade are laid over the same lower pose, so what neither side drives
        // shows through from below.
        pose = layer.fade ? Blend(Over(pose, layer.current), Over(pose, layer.fade->to),
                                  layer.fade->elapsed / layer.fade->duration)
                          : Over(std::move(pose), layer.current);
    }
    Apply(pose);
}

void Animator::Advance(Playback& playback, float seconds) const {
    if (!playback.state) return;
    const auto parameter = parameters_.find(playback.state->speed_parameter);
    const float step =
        seconds * playback.state->speed * (parameter == parameters_.end() ? 1 : parameter->second);
    // Callers make the parameter the reciprocal of the speed, which may be 0.
    if (std::isfinite(step)) playback.time += step;
}

void Animator::Advance(LayerPlayback& layer, float seconds) const {
    Advance(layer.current, seconds);
    if (layer.fade) {
        Advance(layer.fade->to, seconds);
        // Counted without sign, so that a fade also ends when the speed is negative.
        layer.fade->elapsed += std::abs(seconds);
        // Ends a fade of duration 0 before OnAnimate can divide by it.
        if (layer.fade->elapsed >= layer.fade->duration) layer = {layer.fade->to};
        return;
    }
    const AnimationState* state = layer.current.state;
    if (!state || state->loop || layer.current.time < state->length) return;
    // Above the base layer, a finished state with no next fades to a null state, which uncovers
    // the layers below; on the base layer it holds its last pose.
    if (state->layer > 0 || !state->next.empty())
        layer.fade = Fade{{controller_->Find(state->next)}, kExitFade};
}

Animator::Pose Animator::Over(Pose beneath, const Playback& playback) const {
    if (!playback.state) return beneath;
    const double length = playback.state->length;
    // A loop of length 2 at time 5 has 2 laps behind it and samples at 1. The laps come off in
    // double, as a float loses precision when the time grows large.
    const double laps = playback.state->loop ? std::floor(playback.time / length) : 0;
    const auto time = static_cast<float>(std::min(playback.time - laps * length, length));
    for (const Track& track : playback.state->tracks) {
        beneath[track.channel] =
            Sample(track, time, controller_->channels[track.channel].kind, bindings_[track.channel].rest);
    }
    return beneath;
}

Animator::Pose Animator::Blend(Pose from, const Pose& to, float share) const {
    for (size_t i = 0; i < from.size(); ++i) {
        if (!from[i] && !to[i]) continue;
        // Where one side lacks the channel, the blend runs from or to rest; a property takes the
        // other side's value and stays constant.
        const Kind kind = controller_->channels[i].kind;
        // A property has no known value at rest.
        const Vec4 missing = kind != Kind::kProperty ? bindings_[i].rest : from[i] ? *from[i] : *to[i];
        const Vec4 start = from[i].value_or(missing);
        const Vec4 end = to[i].value_or(missing);
        from[i] = kind == Kind::kRotation ? Packed(Nlerp(Unpacked(start), Unpacked(end), share))
                                          : Lerp(start, end, share);
    }
    return from;
}

void Animator::Apply(const Pose& pose) {
    for (size_t i = 0; i < pose.size(); ++i) {
        Binding& binding = bindings_[i];
        const Channel& channel = controller_->channels[i];
        // A channel that has just lost its state is put back at rest once; after that it is left
        // alone, for other code to move.
        const bool was_driven = std::exchange(binding.driven, pose[i].has_value());
        const bool returns_to_rest = was_driven && channel.kind != Kind::kProperty;
        if (binding.target && (pose[i] || returns_to_rest))
            Write(*binding.target, channel, pose[i].value_or(binding.rest));
    }
}

}  // namespace engine
