#pragma once

#include "game/net/proto/battle_link.pb.h"

namespace test {

/// Makes `reply` that of a battle which has run for `frames`, under operations that are wrong in every way
/// and near enough to right to get deep into the rules.
void AddHostileOperations(protocol::game::smsg_battle_link& reply, int seed, int frames);

}  // namespace test
