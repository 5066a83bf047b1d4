#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

struct AnimationController;
struct AnimationState;

/// Plays named states on the objects at and below its own: models and widgets alike. It starts from its
/// default state whenever its object is activated; disabling it freezes the pose.
class Animator : public Component {
public:
    static constexpr std::string_view kTypeName = "Animator";

    /// Cuts to the state, on the layer it belongs to, even if it is playing. An unknown name is logged.
    void Play(std::string_view state, float normalized_time = 0);
    /// Blends into the state over that share of the current state's length.
    void CrossFade(std::string_view state, float normalized_duration);
    /// Back to the first frame of the default state.
    void Restart();

    bool HasState(std::string_view state) const;
    /// During a cross-fade, still the state being left. Empty when the layer plays nothing.
    std::string_view current_state(int layer = 0) const;
    /// 1 at the end of the current state; it goes on counting through loops.
    float normalized_time(int layer = 0) const;

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    /// Sets a parameter that states may name as their "speed_parameter".
    void SetFloat(const std::string& parameter, float value) { parameters_[parameter] = value; }
    /// A flag that code outside the animator reads, such as which movement state a character is in.
    void SetBool(const std::string& parameter, bool value) { flags_[parameter] = value; }
    bool GetBool(const std::string& parameter) const {
        const auto found = flags_.find(parameter);
        return found != flags_.end() && found->second;
    }

    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override;

private:
    struct Playback {
        const AnimationState* state = nullptr;
        double time = 0;
    };
    struct Fade {
        Playback to;
        float duration;
        float elapsed = 0;
    };
    struct LayerPlayback {
        Playback current;
        std::optional<Fade> fade;
    };
    /// A channel's place in this model.
    struct Binding {
        Ref<Object> target;
        Vec4 rest;
        bool driven = false;
    };
    /// By channel; empty where no state drives it.
    using Pose = std::vector<std::optional<Vec4>>;

    void OnEnable() override { RestartIfReactivated(); }
    void OnAnimate() override;
    void RestartIfReactivated();
    const AnimationState* Request(std::string_view name);
    void Advance(Playback& playback, float seconds) const;
    void Advance(LayerPlayback& layer, float seconds) const;
    Pose Over(Pose beneath, const Playback& playback) const;
    Pose Blend(Pose from, const Pose& to, float share) const;
    void Apply(const Pose& pose);

    std::shared_ptr<const AnimationController> controller_;
    const AnimationState* default_state_ = nullptr;
    std::vector<Binding> bindings_;
    std::vector<LayerPlayback> layers_;
    std::map<std::string, float> parameters_;
    std::map<std::string, bool> flags_;
    float speed_ = 1;
    int deactivations_seen_ = -1;
};

}  // namespace engine
