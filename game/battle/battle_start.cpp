#include "game/battle/battle_start.h"

#include "game/battle/battle_players.h"
#include "game/battle/battle_state.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/units/battle_player_ai.h"

namespace game {
namespace {

constexpr int kOfflineSeats = 6;

/// `smsg_battle_link::is_state`; any other value is a fresh start.
enum Resume { kByReplay = 1, kFromSnapshot = 2 };

bool StartWorld(const std::string& battle_guid, int seed, int seed_add) {
    if (!BattlePlayers::Init(battle_guid)) return false;
    BattlePlayers::seed = seed;
    BattlePlayers::seed_add = seed_add;
    BattlePlayers::tid = 0;
    BattlePlayers::jiasu = true;
    BattlePlayerAI::Init();
    return true;
}

}  // namespace

bool StartOfflineWorld(int seed, int seed_add) {
    if (!StartWorld("", seed, seed_add)) return false;
    BattlePlayers::team_num = kOfflineSeats;
    BattlePlayers::member_num = 1;
    return true;
}

bool StartLinkedWorld(const protocol::game::smsg_battle_link& reply) {
    const std::string battle_guid = std::to_string(reply.battle_guid());
    const bool is_same_battle = battle_guid == BattlePlayers::battle_guid;
    if (!StartWorld(battle_guid, reply.seed(), reply.seed_add())) return false;

    const auto& state = reply.state();
    BattlePlayers::battle_type = reply.type();
    BattlePlayers::self_camp = reply.self_camp();
    BattlePlayers::team_num = reply.team_num();
    BattlePlayers::member_num = reply.member_num();
    BattlePlayers::max_zhen = reply.zhen() - 1;
    BattlePlayers::zhen = state.zhen();
    BattlePlayers::tid = state.tid();
    BattlePlayers::init_item = state.init_item();

    const bool resumes = reply.is_state() == kByReplay || reply.is_state() == kFromSnapshot;
    // Progress is kept only when the frames that earned it will not be played again: a replay plays them all.
    const bool carries_on = reply.is_state() == kFromSnapshot && is_same_battle && state.zhen() > 0;
    if (!carries_on) BattlePlayers::progress().Init();
    if (reply.is_state() == kFromSnapshot) RestoreSnapshot(state);
    if (resumes) {
        for (const auto& op : reply.ops()) BattlePlayers::AddOperation(op);
    }
    return true;
}

}  // namespace game
