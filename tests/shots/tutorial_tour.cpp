/*
 * Plays the tutorial through once, with a defeat by the boss and a second try on the way, and
 * takes a shot at each lesson reported through the callback, at the retry and at the end.
 */
#include <fmt/format.h>

#include "tests/driver/game_test.h"
#include "tests/e2e/support/tutorial_player.h"

namespace test {
namespace {

TEST_F(Tour, Tutorial) {
    options_.local_server.tutorial = true;
    TutorialPlayer player(Launch());
    player.on_lesson = [this](game::GuidePosition lesson) {
        // This lesson's shot would come too early without the wait for the title.
        if (lesson == lessons::kTalent) game().Wait("BattlePanel/Bottom/talent_title");
        Shot(fmt::format("tutorial_{}_{}", lesson.step, lesson.child), 0.7f);
    };
    player.AwaitWelcome();
    player.PlayUntil(lessons::kBoss);
    player.LoseToBoss();
    Shot("tutorial_retry");
    player.TryAgain();
    player.PlayToEnd();
    Shot("tutorial_over");
}

}  // namespace
}  // namespace test
