#include "host/services/net/net_loop.h"

namespace Tavrin::Transport {

engine::io::EventLoop& NetLoop() {
    // Never destroyed: a channel held by a static registry may be destroyed after any static loop would be.
    static auto* const loop = new engine::io::EventLoop();
    return *loop;
}

}  // namespace Tavrin::Transport
