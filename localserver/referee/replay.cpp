#include "localserver/referee/replay.h"

#include <stdexcept>

#include "game/battle/battle_players.h"
#include "game/battle/battle_result.h"
#include "game/battle/battle_start.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/records/battle.pb.h"

namespace localserver {
namespace {

/// Every online battle is fought on this map.
constexpr const char* kArena = "vb_fight001";
/// `smsg_battle_link::is_state` of a replay of every operation from the empty world.
constexpr int kByReplay = 1;

}  // namespace

kez::battle_result_t ReplayBattle(const protocol::game::smsg_battle_link& log) {
    using game::BattlePlayers;
    protocol::game::smsg_battle_link from_the_start = log;
    from_the_start.mutable_state();
    from_the_start.set_is_state(kByReplay);
    BattlePlayers::settings = {.map_name = kArena, .is_online = true};
    if (!game::StartLinkedWorld(from_the_start)) throw std::runtime_error("the arena's map does not load");
    // Every frame that the relay released, as the clients played them.
    while (BattlePlayers::Play()) continue;
    return game::BuildResultReport();
}

}  // namespace localserver
