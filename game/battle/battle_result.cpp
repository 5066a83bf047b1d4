/*
 * Builds the end-of-battle report from the ranked player records, and overwrites the scores in
 * those records with the server's. Amending finds its players through `BattlePlayers`, so it must
 * run before `Fini` empties the world.
 */
#include "game/battle/battle_result.h"

#include "engine/core/log.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle/rankings.h"
#include "game/net/proto/battle_state.pb.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/units/guid.h"

namespace game {
namespace {

int HonourBits(const Honours& honours, const std::string& guid) {
    constexpr int kMostValuable = 1;
    constexpr int kLongStreak = 2;
    constexpr int kMostKills = 4;
    // The bits combine: a guid in both `mvpList` and `max_killList` gives 1 | 4 = 5, and one in no
    // list gives 0.
    return (BattleOperation::table_has(honours.mvpList, guid) ? kMostValuable : 0) |
           (BattleOperation::table_has(honours.cgList, guid) ? kLongStreak : 0) |
           (BattleOperation::table_has(honours.max_killList, guid) ? kMostKills : 0);
}

}  // namespace

kez::battle_result_t BuildResultReport() {
    const Honours honours = AwardHonours();
    kez::battle_result_t report;
    report.set_type(BattlePlayers::battle_type);
    for (const auto& unit : BattlePlayers::battle_type == battle_kind::kTeam ? RankByTeam() : RankByScore()) {
        const battle_player& player = unit->player;
        engine::Log::Info("bp.player.guid:{}", player.guid);
        // The repeated fields run in parallel, so each pass must add one entry to every one of
        // them, or later players' values would shift.
        report.add_player_guids(GuidNumber(player.guid));
        report.add_names(player.name);
        report.add_role_ids(player.role_id);
        report.add_sexs(player.sex);
        report.add_avatars(player.avatar);
        // The size is read before the add, so the first player gets 0 + 1 = 1, and equal scores
        // still get different ranks.
        report.add_ranks(report.ranks_size() + 1);
        report.add_shas(player.sha);
        report.add_lshas(player.max_lsha);
        report.add_dies(player.die);
        report.add_scores(player.score);
        report.add_cups(player.cup);
        report.add_cup_adds(1);
        report.add_achieves(HonourBits(honours, player.guid));
    }
    return report;
}

bool AmendScores(const protocol::game::msg_battle_state& state) {
    bool local_score_changed = false;
    for (const auto& entry : state.players()) {
        BattleAnimalPlayer* unit = BattlePlayers::FindPlayer(std::to_string(entry.unit().guid()));
        if (!unit) continue;
        // Must compare before the assignment below, which would hide the change.
        if (unit->is_local() && unit->player.score != entry.score()) local_score_changed = true;
        unit->player.score = entry.score();
    }
    return local_score_changed;
}

}  // namespace game
