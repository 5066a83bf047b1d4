#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Tavrin {

/// The splash that the launcher plays before anything else. The engine decodes no video, so the splash is a
/// short piece of the interface: its object fades in over `fade` seconds and stays until `length` seconds of
/// real time have passed, when it reports its end.
class SplashVideo final : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SplashVideo";

    void Load(const engine::Data& data) override;

    void Play();
    /// Stops where it is; a stopped splash reports no end.
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

    /// Once, when it has played to its end.
    engine::Event<> endReached;

    float length = 2.5f;
    float fade = 0.6f;

private:
    void OnStart() override;
    void OnUpdate() override;

    bool playing_ = false;
    double started_ = 0;
};

}  // namespace Tavrin
