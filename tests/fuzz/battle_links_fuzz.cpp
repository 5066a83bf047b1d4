// The battle server's link reply as its bytes come: any battle type, any number of camps and seats, any
// frames and seeds, and a start that is fresh, by replay or from a snapshot. A reply that the client takes is
// played a short way, with the robots that its seats call for.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/battle/battle_players.h"
#include "game/battle/battle_start.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/codec.h"
#include "tests/fuzz/battle/online_battle.h"

namespace {

using namespace game;

/// Enough for the robots to spread out and the first pick-ups to be laid; later frames are more of the same,
/// and a reply may ask for an hour of them.
constexpr int kMostFrames = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::PrepareOnlineBattle();

    protocol::game::smsg_battle_link reply;
    try {
        Decode({reinterpret_cast<const char*>(data), size}, reply);
    } catch (const DecodeError&) {
        return 0;
    }
    // The battle's handler refuses a reply without a state before it reaches the world.
    if (!reply.has_state() || !StartLinkedWorld(reply)) return 0;
    BattlePlayers::max_zhen = std::min(BattlePlayers::max_zhen, BattlePlayers::zhen + kMostFrames);
    // A reply whose state lies past its own frame leaves the world waiting for the server's ticks.
    while (BattlePlayers::jiasu && BattlePlayers::zhen <= BattlePlayers::max_zhen + 1)
        BattlePlayers::Update();
    return 0;
}
