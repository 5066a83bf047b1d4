/*
 * Orders the players and camps of a battle and derives the closing honours from those orders.
 * RankBy sorts a copy of the shared player list, and the player rankings are built on it;
 * RankByTeam strings the member rankings together in camp order. AwardHonours reads leaders off
 * these same rankings, so changing a sort key also changes who is honoured.
 */
#include "game/battle/rankings.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "game/battle/battle_players.h"

namespace game {
namespace {

constexpr int kHonouredStreak = 8;

// Tuples compare from the left, and negating the deaths lets fewer rank higher: (10, 3, -2) beats
// (10, 3, -5).
auto Merit(const battle_player& player) { return std::tuple(player.score, player.sha, -player.die); }

/// Highest `key` of the record first.
template <typename Key>
Ranking RankBy(Key key) {
    Ranking ranking = BattlePlayers::players_list;
    std::ranges::stable_sort(ranking, std::greater{},
                             [&](const auto& unit) { return std::invoke(key, unit->player); });
    return ranking;
}

/// The guids of the ranking's leader and of all who equal it in `key`.
template <typename Key>
std::vector<std::string> Leaders(const Ranking& ranking, Key key) {
    std::vector<std::string> guids;
    for (const auto& unit : ranking) {
        // The ranking must already be sorted by this key, so that its front holds the highest
        // value. An empty ranking never gets here and yields no guids.
        if (std::invoke(key, unit->player) == std::invoke(key, ranking.front()->player)) {
            guids.push_back(unit->player.guid);
        }
    }
    return guids;
}

}  // namespace

Ranking RankByScore() { return RankBy(&battle_player::score); }

Ranking RankByKills() { return RankBy(&battle_player::sha); }

std::vector<CampScore> RankCamps() {
    std::vector<CampScore> camps;
    for (const auto& unit : BattlePlayers::players_list) {
        auto camp = std::ranges::find(camps, unit->player.camp, &CampScore::camp);
        // Inserting may move the storage, so the returned iterator has to replace the old one.
        if (camp == camps.end()) camp = camps.insert(camp, {unit->player.camp, 0});
        camp->score += unit->player.score;
    }
    std::ranges::stable_sort(camps, std::greater{}, &CampScore::score);
    return camps;
}

Ranking RankMembers(int camp) {
    Ranking ranking = RankBy(Merit);
    std::erase_if(ranking, [camp](const auto& unit) { return unit->player.camp != camp; });
    return ranking;
}

Ranking RankByTeam() {
    Ranking ranking;
    for (const CampScore& camp : RankCamps())
        std::ranges::copy(RankMembers(camp.camp), std::back_inserter(ranking));
    return ranking;
}

int PlaceOf(const Ranking& ranking, const std::string& guid) {
    const auto found =
        std::ranges::find_if(ranking, [&](const auto& unit) { return unit->player.guid == guid; });
    // Index 0 becomes place 1. Players with equal keys still get successive places.
    return found == ranking.end() ? -1 : static_cast<int>(found - ranking.begin()) + 1;
}

Honours AwardHonours() {
    Honours honours;
    const std::vector<CampScore> camps = RankCamps();
    // The test for an empty list protects the front() below.
    if (BattlePlayers::settings.is_online && BattlePlayers::battle_type != battle_kind::kSingle &&
        !camps.empty()) {
        honours.mvpList = Leaders(RankMembers(camps.front().camp), Merit);
    }
    for (const auto& unit : BattlePlayers::players_list) {
        if (unit->player.max_lsha >= kHonouredStreak) honours.cgList.push_back(unit->player.guid);
    }
    // Kills are compared across camps, so a player of a losing camp can be listed.
    honours.max_killList = Leaders(RankByKills(), &battle_player::sha);
    return honours;
}

}  // namespace game
