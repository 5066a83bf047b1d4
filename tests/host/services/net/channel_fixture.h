#pragma once

#include "tests/host/services/host_world.h"
#include "tests/host/services/peers/channel_peers.h"

namespace Tavrin::Transport::test {

using ChannelTest = ::test::HostWorld;

}  // namespace Tavrin::Transport::test
