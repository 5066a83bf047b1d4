#include "localserver/robots.h"

#include <algorithm>

#include "game/data/tables/config.h"
#include "localserver/player_life.h"
#include "localserver/services.h"
#include "localserver/storage/secrets.h"

namespace localserver {
namespace {

using game::Config;

// Robots are about as good as players of their first weeks.
constexpr int kHighestLevel = 20;
constexpr int kMostAchievementPoints = 400;
constexpr int kLowestBestScore = 100;
constexpr int kBestScoreSpread = 2500;
constexpr int kMostKills = 20;
constexpr int kLongestStreak = 8;

int RandomIn(int from, int to) { return from + RandomBelow(to - from + 1); }

Player NewRobot(Services& services, std::uint64_t guid) {
    Player robot = NewPlayer(services, guid);
    kez::player_t& record = robot.record;
    record.set_is_guide(false);
    record.set_level(
        RandomIn(1, std::min(kHighestLevel, std::max(1, static_cast<int>(Config::t_exps.size())))));
    const int cup = Config::t_cups.empty() ? 0 : RandomBelow(static_cast<int>(Config::t_cups.size()));
    record.set_cup(cup);
    record.set_max_cup(cup);
    record.set_achieve_point(RandomIn(0, kMostAchievementPoints));
    record.set_max_score(RandomIn(kLowestBestScore, kLowestBestScore + kBestScoreSpread));
    record.set_max_sha(RandomIn(0, kMostKills));
    record.set_max_lsha(RandomIn(0, std::min(record.max_sha(), kLongestStreak)));
    // Not the tables' own pick, which draws from the battle's shared sequence: that belongs to the game's
    // lockstep world, on the game's thread, where the server runs beside it in one program.
    if (!Config::t_region_list.empty()) {
        const int region = RandomBelow(static_cast<int>(Config::t_region_list.size()));
        record.set_region_id(Config::t_region_list[static_cast<size_t>(region)]->id);
    }
    return robot;
}

}  // namespace

void EnlistRobots(Services& services) {
    const auto enlisted =
        static_cast<int>(services.database.Run("SELECT count(*) FROM robots").at(0).number(0));
    if (enlisted >= services.settings.robots) return;
    for (int count = enlisted; count < services.settings.robots; ++count) {
        const std::uint64_t guid = services.database.NewGuid();
        services.players.Save(NewRobot(services, guid));
        services.database.Run("INSERT INTO robots (guid) VALUES (?)", {guid});
    }
}

bool IsRobot(Services& services, std::uint64_t guid) {
    return services.database.FirstRow("SELECT 1 FROM robots WHERE guid = ?", {guid}).has_value();
}

}  // namespace localserver
