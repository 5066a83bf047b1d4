#pragma once

#include "game/net/proto/fwd.h"

// The two steps in which the server's player answer fills the store, at sign-in and after a reconnect.
namespace game {

/// The profile, the mail count and the server clock. Throws DecodeError, changing nothing, without a profile.
void StoreProfile(const protocol::game::smsg_login_player& reply);

/// The roles and the battle history.
void StoreRecords(const protocol::game::smsg_login_player& reply);

}  // namespace game
