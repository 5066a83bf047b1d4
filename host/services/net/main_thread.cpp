/*
 * Keeps one process-wide function that carries work to the main thread. It is read without a lock,
 * so SetMainThread must finish before other threads call ToMainThread, which throws while none is
 * set.
 */
#include "host/services/net/main_thread.h"

#include <stdexcept>

namespace Tavrin::Transport {
namespace {

std::function<void(std::function<void()>)>& Post() {
    static std::function<void(std::function<void()>)> post;
    return post;
}

}  // namespace

void ToMainThread(std::function<void()> work) {
    if (!Post()) throw std::logic_error("no main thread takes the channels' work");
    Post()(std::move(work));
}

void SetMainThread(std::function<void(std::function<void()>)> post) { Post() = std::move(post); }

}  // namespace Tavrin::Transport
