#pragma once

#include <cstdint>

#include "game/shell/prelude.h"

namespace game {

/// The dialog that sends a friend request with a greeting.
class FriendRequestBox {
public:
    FriendRequestBox(BEventListener& panel, Object& box);

    /// With a full friend list, says so instead.
    void Open(uint64_t target_guid);

private:
    void AddFriend();
    void SMSG_SOCIAL_APPLY();

    Ref<Object> box_;
    Ref<TextInput> greeting_;
    uint64_t add_guid_ = 0;
    /// The player of the request sent from here that awaits the server's word; 0 when none does. Other
    /// screens send requests of their own, whose answers look the same.
    uint64_t asked_guid_ = 0;
};

}  // namespace game
