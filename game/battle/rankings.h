#pragma once

#include <memory>
#include <string>
#include <vector>

// The one source of every rank that the board, the end screens, the achievements and the result report show.
// All sorts are stable over `BattlePlayers::players_list`, so ties fall alike everywhere.

namespace game {

class BattleAnimalPlayer;

/// Best first.
using Ranking = std::vector<std::shared_ptr<BattleAnimalPlayer>>;

struct CampScore {
    int camp = 0;
    int score = 0;

    bool operator==(const CampScore&) const = default;
};

Ranking RankByScore();
Ranking RankByKills();
/// Camps by the summed score of their players, best first.
std::vector<CampScore> RankCamps();
/// One camp's players by score, then kills, then fewest deaths.
Ranking RankMembers(int camp);
/// Every camp's `RankMembers`, in the order of `RankCamps`.
Ranking RankByTeam();
/// The player's place, from 1; -1 when it is not ranked.
int PlaceOf(const Ranking& ranking, const std::string& guid);

/// The badges of a finished battle, as lists of guids.
struct Honours {
    std::vector<std::string> mvpList;       ///< The winning team's best, in an online team battle.
    std::vector<std::string> cgList;        ///< A streak of eight or more.
    std::vector<std::string> max_killList;  ///< The most kills.
};

Honours AwardHonours();

}  // namespace game
