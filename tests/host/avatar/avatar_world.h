#pragma once

#include "host/avatar/avatar_records.h"
#include "tests/host/support/host_world.h"

namespace test {

/// A world with the launcher's frame hub for the avatar editor, whose shared settings start empty.
class AvatarWorld : public HostWorld {
protected:
    AvatarWorld() { Tavrin::Avatar::AvatarSetting::Reset(); }
    ~AvatarWorld() override { Tavrin::Avatar::AvatarSetting::Reset(); }
};

}  // namespace test
