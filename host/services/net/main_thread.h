#pragma once

#include <functional>

namespace Tavrin::Transport {

/// Hands work from any thread to the main thread, where it runs in arrival order.
void ToMainThread(std::function<void()> work);

/// Where ToMainThread hands its work. Set once, before the first channel opens.
void SetMainThread(std::function<void(std::function<void()>)> post);

}  // namespace Tavrin::Transport
