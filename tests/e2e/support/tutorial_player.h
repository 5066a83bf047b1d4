#pragma once

#include <functional>

#include "game/aftermath/tutorial/new_player_guide.h"
#include "game/battle/battle_constants.h"
#include "tests/driver/driver.h"
#include "tests/e2e/support/walker.h"

namespace test {

/// A newcomer who does what the shipped tutorial asks, with keys and mouse alone. It reads the world only to
/// see where things are. A lesson that does not end throws a DriverError.
class TutorialPlayer {
public:
    explicit TutorialPlayer(Driver& game) : game_(game) {}

    /// Waits for the first message. The program must have been launched with a new account.
    void AwaitWelcome();
    /// Plays every lesson before that one.
    void PlayUntil(game::GuidePosition lesson);
    /// Plays what is left, until the server has answered and the free match runs.
    void PlayToEnd();
    /// Leaves by the corner button, or whatever `by` names, and waits for the hall.
    void Skip(std::string_view by = "BattlePanel/topright/settings/pic");

    /// Wakes the boss and stands still until the restart prompt shows.
    void LoseToBoss();
    /// Confirms that prompt, and waits for the step to begin again.
    void TryAgain();

    /// Called as each lesson begins.
    std::function<void(game::GuidePosition)> on_lesson;

private:
    void PlayLesson();
    void Attempt(game::GuidePosition lesson);
    void WalkTo(game::WorldPoint goal);
    /// A press towards a point of the map, held for that long.
    void Throw(game::WorldPoint at, float seconds_held = 0);
    void ThrowFromNearby(game::WorldPoint at, float seconds_held);
    void PickTalent();

    Driver& game_;
    Walker walker_;
};

/// Where the shipped tutorial teaches what.
namespace lessons {
inline constexpr game::GuidePosition kWelcome{1, 1}, kWalk{1, 2}, kThrow{2, 1}, kCharge{2, 2}, kSnow{3, 1},
    kTalent{3, 2}, kGift{4, 1}, kSkill{5, 1}, kStepUp{6, 1}, kSnowman{7, 2}, kPopOut{7, 3}, kBoss{8, 1},
    kCrown{8, 2}, kFarewell{9, 1};
}

}  // namespace test
