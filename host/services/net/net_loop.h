#pragma once

#include "engine/io/event_loop.h"

namespace Tavrin::Transport {

/// The thread on which the channels' sockets complete. It lives until the process ends, so it outlives every
/// channel.
engine::io::EventLoop& NetLoop();

}  // namespace Tavrin::Transport
