#include "game/battle/battle_start.h"

#include <cstdint>

#include "engine/core/log.h"
#include "game/battle/battle_constants.h"
#include "game/battle/battle_players.h"
#include "game/battle/battle_state.h"
#include "game/data/tables/match_tables.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/units/battle_player_ai.h"

namespace game {
namespace {

/// `smsg_battle_link::is_state`; any other value is a fresh start.
enum Resume { kByReplay = 1, kFromSnapshot = 2 };

/// No battle lasts an hour (the game's own last eight minutes); a reply that counts further would keep the
/// client catching up for hours, and a frame near the end of the range would overflow the frame arithmetic.
constexpr int kLongestBattleFrames = 60 * 60 * kFramesPerSecond;

/// Why a link reply describes no battle that this client can play, or nothing when it does.
const char* Unplayable(const protocol::game::smsg_battle_link& reply) {
    // Every seat is filled by a robot, whose number is its guid, and a robot's guid is at most 99.
    const auto seats = std::int64_t{reply.team_num()} * reply.member_num();
    if (reply.team_num() < 0 || reply.member_num() < 0) return "a count below zero";
    if (seats > kMaxRobotNumber) return "more seats than robots can fill";
    const auto in_battle = [](int frame) { return frame >= 0 && frame <= kLongestBattleFrames; };
    if (!in_battle(reply.zhen()) || !in_battle(reply.state().zhen())) return "a frame beyond any battle";
    return nullptr;
}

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
    BattlePlayers::team_num = MatchTables::kOfflineSeats;
    BattlePlayers::member_num = 1;
    return true;
}

bool StartLinkedWorld(const protocol::game::smsg_battle_link& reply) {
    if (const char* fault = Unplayable(reply)) {
        engine::Log::Warning("refused the battle's link reply of {} x {} seats from frame {} to {}: {}",
                             reply.team_num(), reply.member_num(), reply.state().zhen(), reply.zhen(), fault);
        return false;
    }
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
        for (const auto& op : reply.ops()) {
            // Waiting at the head of the queue, it would hold up every operation after it for good.
            if (op.zhen() > kLongestBattleFrames) {
                engine::Log::Warning("refused operation {} of frame {}, beyond any battle", op.opcode(),
                                     op.zhen());
                continue;
            }
            BattlePlayers::AddOperation(op);
        }
    }
    return true;
}

}  // namespace game
