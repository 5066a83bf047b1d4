#pragma once

#include "tests/host/services/peers/channel_peers.h"
#include "tests/host/support/host_world.h"

namespace Tavrin::Transport::test {

using ChannelTest = ::test::HostWorld;

}  // namespace Tavrin::Transport::test
