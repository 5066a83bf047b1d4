#pragma once

#include <cstdint>
#include <vector>

#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/battle_msg.h"

namespace test {

inline constexpr std::uint64_t kFirstHuman = 1000001;

struct BattlePlan {
    int seed = 20240613;
    int type = 0;
    int team_num = 6;
    int member_num = 1;
    int humans = 3;
    int frames = 9600;
};

protocol::game::msg_battle_op MakeOp(game::e_battle_msg code, std::uint64_t guid,
                                     const std::vector<int>& ints = {});
/// The join of a player with two bonuses and two fashions.
protocol::game::msg_battle_op MakeJoin(std::uint64_t guid, int camp, int role_id = 1001);

/// Plays a battle live, standing in for its server and for humans who fight, gather, use skills, leave and
/// come back. Gives the link reply from which a latecomer would replay it.
protocol::game::smsg_battle_link PlayScriptedBattle(const BattlePlan& plan);

/// Rebuilds a world from a link reply, and fast-forwards it to the reply's frame.
void CatchUp(const protocol::game::smsg_battle_link& reply);

}  // namespace test
