#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/core/runnable.h"

namespace Tavrin::Resource {

/// Loads a scene behind the loading window, whose slider climbs one hundredth a frame, never ahead of the
/// load until nine tenths; the scene comes in once it reaches the end, and the window closes a second later.
/// Registered under the scene's name.
class SceneLoadRunnable : public Execute::Runnable<> {
public:
    static std::shared_ptr<SceneLoadRunnable> Create(const std::string& name);

    void ListenerProgress(std::function<void(float)> callback) { _progress_callback = std::move(callback); }

    std::function<void(float)> _progress_callback;

private:
    static engine::Routine LoadScene(std::shared_ptr<SceneLoadRunnable> task, std::string name);
    void Report(int shown) const;
};

}  // namespace Tavrin::Resource
