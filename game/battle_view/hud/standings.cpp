/*
 * Answers places and entries from three cached rankings: by score, by kills and by camp. A lookup
 * tries the cache as it stands and rebuilds only the ranking that missed. A hit can therefore be
 * out of date until an Update method or a later miss renews that ranking.
 */
#include "game/battle_view/hud/standings.h"

#include <algorithm>

#include "game/battle/battle_players.h"

namespace game {
namespace {

template <class Entry>
const Entry* At(std::vector<Entry>& ranking, int rank, std::vector<Entry> (*rebuild)()) {
    // Captures by reference, so the second call checks against the rebuilt ranking's size.
    const auto is_ranked = [&] { return rank >= 1 && rank <= std::ssize(ranking); };
    if (!is_ranked()) ranking = rebuild();
    // The pointer leads into the vector and lasts only until that ranking is next rebuilt.
    return is_ranked() ? &ranking[rank - 1] : nullptr;
}

BattleAnimalPlayer* PlayerAt(Ranking& ranking, int rank, Ranking (*rebuild)()) {
    const auto* entry = At(ranking, rank, rebuild);
    return entry ? entry->get() : nullptr;
}

int PlaceIn(Ranking& ranking, const std::string& guid, Ranking (*rebuild)()) {
    if (PlaceOf(ranking, guid) < 0) ranking = rebuild();
    return PlaceOf(ranking, guid);
}

}  // namespace

int Standings::get_rank_by_guid(const std::string& guid) { return PlaceIn(by_score_, guid, RankByScore); }

BattleAnimalPlayer* Standings::get_rank_by_rank(int rank) { return PlayerAt(by_score_, rank, RankByScore); }

int Standings::get_killrank_by_guid(const std::string& guid) { return PlaceIn(by_kills_, guid, RankByKills); }

BattleAnimalPlayer* Standings::get_info_by_rank_num(int rank) {
    return PlayerAt(by_kills_, rank, RankByKills);
}

int Standings::get_rank_by_team_id(int camp) {
    // Searched afresh at each use, because UpdateTeamScore replaces the vector and its iterators.
    const auto find = [&] { return std::ranges::find(camps_, camp, &CampScore::camp); };
    if (find() == camps_.end()) UpdateTeamScore();
    return find() == camps_.end() ? -1 : static_cast<int>(find() - camps_.begin()) + 1;
}

int Standings::get_team_id_by_num(int rank) {
    const CampScore* entry = At(camps_, rank, RankCamps);
    return entry ? entry->camp : -1;
}

// Reads the live players, not `camps_`, so it can differ from the cached order.
int Standings::get_team_score(int camp) {
    const auto members = BattlePlayers::Camps.find(camp);
    if (members == BattlePlayers::Camps.end()) return 0;
    int score = 0;
    for (const std::string& guid : members->second) {
        if (const BattleAnimalPlayer* member = BattlePlayers::FindPlayer(guid)) score += member->player.score;
    }
    return score;
}

}  // namespace game
