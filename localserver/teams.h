#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <list>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace localserver {

/// The `team_type` of a team whose battles cost no ticket, the only kind there is here.
inline constexpr int kFreeTeam = 1;

struct Team {
    int id = 0;
    std::vector<std::uint64_t> members;  ///< Never empty; the first one leads.
    /// Set while the team waits for its battle.
    std::optional<std::chrono::steady_clock::time_point> searching_since;
    /// Who has invited whom, so that the invited may join by naming a member other than the leader.
    std::set<std::pair<std::uint64_t, std::uint64_t>> invitations;
};

/// The lobby teams, which last until their battle is found.
class Teams {
public:
    Team& Create(std::uint64_t leader) { return teams_.emplace_back(Team{++last_id_, {leader}, {}, {}}); }

    /// Null when the player is in no team.
    Team* TeamOf(std::uint64_t guid) {
        for (Team& team : teams_) {
            if (std::ranges::count(team.members, guid) > 0) return &team;
        }
        return nullptr;
    }

    void Disband(int id) {
        teams_.remove_if([id](const Team& team) { return team.id == id; });
    }

    /// Oldest first.
    std::list<Team>& all() { return teams_; }

private:
    int last_id_ = 0;
    std::list<Team> teams_;
};

}  // namespace localserver
