#pragma once

#include "engine/core/component.h"
#include "engine/ui/easing.h"

namespace engine::ui {

/// Carries one value of its object from `from` to `to`, in real time, while it is enabled.
/// One that plays once disables itself at the end, and starts over when it is enabled again.
class Tween : public Component {
public:
    enum class Style { kOnce, kLoop, kPingPong };

    float duration = 1;
    float delay = 0;
    Easing easing = Easing::kLinear;
    Style style = Style::kOnce;

    /// Goes back to the beginning and shows the start value, without changing whether it runs.
    void Reset();
    /// Resets and enables.
    void Play();

    void Load(const Data& data) override;

protected:
    /// Shows the value at `blend` of the way from `from` to `to`.
    virtual void Show(float blend) = 0;

private:
    void OnEnable() override;
    void OnAnimate() override;

    bool replays_ = false;  ///< Stays enabled at the end, and so plays at each activation.
    bool finished_ = false;
    float elapsed_ = 0;
};

/// Of the local position.
class TweenPosition : public Tween {
public:
    static constexpr std::string_view kTypeName = "TweenPosition";

    Vec3 from;
    Vec3 to;

    void Load(const Data& data) override;

private:
    void Show(float blend) override;
};

class TweenScale : public Tween {
public:
    static constexpr std::string_view kTypeName = "TweenScale";

    Vec3 from{1};
    Vec3 to{1};

    void Load(const Data& data) override;

private:
    void Show(float blend) override;
};

/// Of the object's panel, or else its widget.
class TweenAlpha : public Tween {
public:
    static constexpr std::string_view kTypeName = "TweenAlpha";

    float from = 1;
    float to = 1;

    void Load(const Data& data) override;

private:
    void Show(float blend) override;
};

}  // namespace engine::ui
