#pragma once

#include <string>
#include <vector>

#include "game/battle/rankings.h"

namespace game {

/// The rankings as last rebuilt. Places count from 1. A lookup that misses rebuilds once, then gives -1 or
/// null.
class Standings {
public:
    void UpdatePersonScore() { by_score_ = RankByScore(); }
    void UpdatePersonKill() { by_kills_ = RankByKills(); }
    void UpdateTeamScore() { camps_ = RankCamps(); }

    int get_rank_by_guid(const std::string& guid);
    BattleAnimalPlayer* get_rank_by_rank(int rank);
    int get_killrank_by_guid(const std::string& guid);
    BattleAnimalPlayer* get_info_by_rank_num(int rank);
    int get_rank_by_team_id(int camp);
    int get_team_id_by_num(int rank);

    /// The present sum over the camp's members.
    static int get_team_score(int camp);

private:
    Ranking by_score_;
    Ranking by_kills_;
    std::vector<CampScore> camps_;
};

}  // namespace game
