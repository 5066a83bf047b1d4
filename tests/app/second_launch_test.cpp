#include <gmock/gmock.h>

#include <regex>
#include <string>
#include <vector>

#include "game/battle/battle_state.h"
#include "game/data/self.h"
#include "game/net/proto/records/player.pb.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"
#include "tests/support/temp_folder.h"

namespace test {
namespace {

/// What a newcomer's first evening shows: the hall once signed in, the state of the practice battle second by
/// second, and the battle's screen at the end.
struct Evening {
    std::string hall;
    std::vector<int> checksums;
    std::string battle;
};

/// A second launch in one process meets a fresh server as the first did, and so must play as the first did:
/// whatever a static kept from the first evening, and the reset list missed, shows here.
class SecondLaunch : public GameTest {
protected:
    static constexpr int kBattleSeconds = 40;

    Evening Play() {
        TempFolder data;  // A server of its own, which has never seen the player.
        options_.data_dir = data.path();
        SeedDraws();
        Evening evening;
        evening.hall = LaunchToHall().Tree();
        // The server draws a newcomer's name by chance; the battle plays it, so both evenings use one.
        std::string& name = *game::self::player->mutable_name();
        evening.hall = std::regex_replace(evening.hall, std::regex('"' + name + '"'), "\"Newcomer\"");
        name = "Newcomer";
        EnterOfflineBattle(game());
        for (int second = 0; second < kBattleSeconds; ++second) {
            game().StepSeconds(1);
            evening.checksums.push_back(game::StateChecksum());
        }
        evening.battle = game().Tree();
        Quit();
        return evening;
    }
};

TEST_F(SecondLaunch, PlaysTheFirstEveningAgainAsAFreshProcessDoes) {
    const Evening first = Play();
    const Evening second = Play();
    EXPECT_EQ(second.hall, first.hall);
    EXPECT_EQ(second.checksums, first.checksums);
    EXPECT_EQ(second.battle, first.battle);
}

}  // namespace
}  // namespace test
