/*
 * Builds an AnimationController from written data and samples its tracks. BuildController goes
 * down through states and clips to tracks and keys, handing one channel list to each level, so
 * that tracks of different states that drive the same value share an index. Because tracks hold
 * that index, channels are appended and never removed or reordered. Reading also refuses or mends
 * what playback could not use, such as unordered keys or a length of 0.
 */
#include "engine/scene/animation.h"

#include <algorithm>

#include "engine/scene/shared_resource.h"

namespace engine {
namespace {

using Kind = Channel::Kind;

constexpr int kMostLayers = 8;
/// Given to a state that is a still pose, so that normalised times and fades mean something.
constexpr float kStillLength = 1;

float Linear(float t) { return t; }
float Smooth(float t) { return t * t * (3 - 2 * t); }
float In(float t) { return t * t; }
float Out(float t) { return t * (2 - t); }
// A share of 0 holds the earlier key's value until the next key's time, when Track::Sample takes
// that key as the earlier one.
float Step(float) { return 0; }

// Passes its goal and comes back: 0 gives 0, 0.5 gives 1.0875 and 1 gives 1.
float Back(float t) {
    constexpr float kOvershoot = 1.7f;
    const float left = t - 1;
    return 1 + left * left * ((kOvershoot + 1) * left + kOvershoot);
}

Track::Ease ReadEase(const Data& name, Track::Ease fallback) {
    static const std::map<std::string, Track::Ease> kEases = {
        {"linear", Linear}, {"smooth", Smooth}, {"in", In}, {"out", Out}, {"back", Back}, {"step", Step}};
    if (!name) return fallback;
    const auto found = kEases.find(name.As<std::string>());
    if (found == kEases.end()) name.Fail("unknown ease");
    return found->second;
}

Vec4 ReadValue(const Data& value, Kind kind) {
    if (kind == Kind::kActive) return Vec4(value.As<bool>());
    if (kind == Kind::kRotation && value.IsNumber()) return {0, 0, value.As<float>(), 0};
    if (kind == Kind::kScale && value.IsArray() && value.size() == 2) return {value.As<Vec2>(), 1, 0};
    if (kind != Kind::kProperty) return {value.As<Vec3>(), 0};
    if (value.IsNumber()) return Vec4(value.As<float>());
    const auto color = value.As<Color>();
    return {color.r, color.g, color.b, color.a};
}

Track ReadTrack(const std::string& target, const std::string& name, const Data& keys, Track::Ease ease,
                std::vector<Channel>& channels) {
    static const std::map<std::string, std::pair<Kind, bool>> kKindAndRelative = {
        {"position", {Kind::kPosition, false}}, {"move", {Kind::kPosition, true}},
        {"rotation", {Kind::kRotation, false}}, {"turn", {Kind::kRotation, true}},
        {"scale", {Kind::kScale, false}},       {"grow", {Kind::kScale, true}},
        {"active", {Kind::kActive, false}}};
    const auto known = kKindAndRelative.find(name);
    const bool is_property = known == kKindAndRelative.end();
    // Whether a track is relative is no part of its channel, so "move" and "position" on one
    // target share a channel. A name outside the table becomes a property.
    const Channel channel =
        is_property ? Channel{target, Kind::kProperty, name} : Channel{target, known->second.first};

    // For a new channel, find returns the end, so the index equals the size: with 3 channels known
    // it is 3, which the push below makes valid.
    Track track{static_cast<size_t>(std::ranges::find(channels, channel) - channels.begin()),
                !is_property && known->second.second};
    if (track.channel == channels.size()) channels.push_back(channel);
    for (const Data& key : keys.Items()) {
        track.keys.push_back({key.At(0).As<float>(), ReadValue(key.At(1), channel.kind),
                              channel.kind == Kind::kActive ? Step : ReadEase(key.At(2), ease)});
    }
    if (track.keys.empty()) keys.Fail("expected at least one key");
    // Track::Sample does a binary search and needs this order. Equal times pass, and make the
    // value jump to the later key.
    if (!std::ranges::is_sorted(track.keys, {}, &Track::Key::time))
        keys.Fail("the keys are not in order of time");
    return track;
}

void ReadClip(const Data& clip, AnimationState& state, std::vector<Channel>& channels) {
    const Track::Ease ease = ReadEase(clip["ease"], Smooth);
    for (const auto& [target, tracks] : clip["tracks"].Members()) {
        for (const auto& [name, keys] : tracks.Members()) {
            state.tracks.push_back(ReadTrack(target, name, keys, ease, channels));
            state.length = std::max(state.length, state.tracks.back().keys.back().time);
        }
    }
    clip.Read("length", state.length);
    clip.Read("loop", state.loop);
}

AnimationState ReadState(const std::string& name, const Data& written, std::vector<Channel>& channels) {
    AnimationState state{name};
    const Data fields = written.IsString() ? Data::Load(written.As<std::string>()) : written;
    // The clip comes first: the state's own tracks are appended after it, and on a shared channel
    // the later track wins in Animator::Over.
    if (const Data path = fields["clip"]) {
        const Data clip = Data::Load(path.As<std::string>());
        ReadClip(clip, state, channels);
        clip.RejectUnread();
    }
    ReadClip(fields, state, channels);
    // A lone key at time 0 leaves the length at 0, by which the animator would divide.
    if (state.length <= 0) state.length = kStillLength;
    fields.Read("layer", state.layer);
    if (state.layer < 0 || state.layer >= kMostLayers) fields["layer"].Fail("expected 0 to 7");
    fields.Read("next", state.next);
    fields.Read("speed", state.speed);
    fields.Read("speed_parameter", state.speed_parameter);
    fields.RejectUnread();
    return state;
}

AnimationController BuildController(const Data& data) {
    AnimationController controller =
        data["base"] ? *AnimationController::Read(data["base"]) : AnimationController();
    for (const auto& [name, written] : data["states"].Members()) {
        // A state of the same name replaces the base's whole, tracks included. Channels stay, so
        // the indices in the remaining tracks still hold.
        std::erase_if(controller.states,
                      [&, &name = name](const AnimationState& state) { return state.name == name; });
        controller.states.push_back(ReadState(name, written, controller.channels));
        controller.layer_count = std::max(controller.layer_count, controller.states.back().layer + 1);
    }
    data.Read("default", controller.default_state);

    const auto require = [&](const std::string& name) {
        if (!name.empty() && !controller.Find(name)) data.Fail("there is no state \"" + name + "\"");
    };
    // Checked once the states have been read, so that one may name a later one as its next. An
    // empty name means none.
    require(controller.default_state);
    for (const AnimationState& state : controller.states) require(state.next);
    return controller;
}

}  // namespace

// Holds the first value before the first key and the last value after the last. Between keys, the
// later key's ease shapes the share: keys at 0 and 2 sampled at 0.5 give 0.25 before easing.
Vec4 Track::Sample(float time) const {
    const auto after = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (after == keys.begin()) return after->value;
    const Key& before = *std::prev(after);
    if (after == keys.end()) return before.value;
    // The search puts time before after->time and not before before.time, so the divisor is above
    // 0 even where keys share a time.
    return before.value +
           (after->value - before.value) * after->ease((time - before.time) / (after->time - before.time));
}

std::shared_ptr<const AnimationController> AnimationController::Read(const Data& data) {
    return ReadShared(data, BuildController);
}

const AnimationState* AnimationController::Find(std::string_view name) const {
    const auto found = std::ranges::find(states, name, &AnimationState::name);
    return found == states.end() ? nullptr : &*found;
}

}  // namespace engine
