// A newcomer's whole road, by input alone.

#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "game/battle_view/control/battle.h"
#include "game/data/self.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/shell_hooks.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"
#include "tests/e2e/support/brawler.h"
#include "tests/e2e/support/tutorial_player.h"

namespace test {
namespace {

using namespace game;
using namespace std::chrono_literals;

std::string Earnings() {
    const kez::player_t& player = *self::player;
    return fmt::format(
        "player {} level {} exp {} gold {} jewels {} cup {} battles {} medals {} tasks {} dailies {}",
        player.guid(), player.level(), player.exp(), player.gold(), player.jewel(), player.cup(),
        player.battle_num(), fmt::join(player.achieve_reward(), ","), fmt::join(player.task_num(), ","),
        fmt::join(player.daily_num(), ","));
}

/// The warnings and errors that a terminal would show, from any thread.
class ProblemLog {
public:
    ProblemLog() : previous_(engine::Log::SetSink(std::bind_front(&ProblemLog::Write, this))) {}
    ~ProblemLog() { engine::Log::SetSink(std::move(previous_)); }

    /// Only while the game is not running.
    const std::vector<std::string>& problems() const { return lines_; }

private:
    void Write(engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::kWarning || level == engine::LogLevel::kError)
            lines_.emplace_back(line);
    }

    std::vector<std::string> lines_;
    engine::Log::Sink previous_;
};

class FirstEvening : public GameTest {
protected:
    void FightToTheEnd() {
        Brawler brawler(game());
        while (!Battle::is_end) brawler.Act();
        EXPECT_TRUE(brawler.deeds().moved);
        EXPECT_TRUE(brawler.deeds().threw);
        ReturnThroughResults(game());
    }

    ProblemLog log_;
};

TEST_F(FirstEvening, LeadsThroughTheTutorialAndABattleAndKeepsAllThatWasEarned) {
    options_.local_server.tutorial = true;
    options_.local_server.battle.frames = 800;
    options_.local_server.battle.tick = 25ms;

    TutorialPlayer pupil(Launch());
    pupil.AwaitWelcome();
    pupil.PlayToEnd();
    FightToTheEnd();
    const int practice_gold = self::player->gold();
    EXPECT_GT(practice_gold, 0);

    AskForOnlineBattle(game());
    AwaitBattle(game());
    FightToTheEnd();
    EXPECT_EQ(self::player->battle_num(), 1);
    EXPECT_GT(self::player->gold(), practice_gold);
    const std::string earned = Earnings();

    LaunchToHall();
    EXPECT_EQ(Earnings(), earned);

    // The only problem is this one, which shows that a missing key would be logged.
    ScriptText("Nowhere_001");
    Quit();
    EXPECT_THAT(log_.problems(), testing::ElementsAre("the text key Nowhere_001 is missing"));
}

}  // namespace
}  // namespace test
