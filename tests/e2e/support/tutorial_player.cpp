/*
 * Plays the tutorial by looking up the current lesson and repeating the input that answers it
 * until the lesson changes. PlayUntil and PlayToEnd loop over PlayLesson, which calls Attempt or,
 * after a defeat, TryAgain. Walking and throwing both watch the lesson's position and stop early
 * once it moves on, so no input is spent on a lesson already passed. A lesson that will not pass
 * ends in a DriverError.
 */
#include "tests/e2e/support/tutorial_player.h"

#include <fmt/format.h>

#include "engine/scene/camera.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/scene/sample_track.h"

namespace test {
namespace {

using namespace game;
using engine::Key;
using Phase = engine::PointerEvent::Phase;

constexpr char kContinue[] = "BattlePanel/guide_mask_panel/skip_step";
constexpr char kRetry[] = "BattlePanel/task_restart/btn";
constexpr int kMaxAttempts = 20;
constexpr int kMaxWalkingFrames = 300;
constexpr int kThrowingDistance = 45000;
constexpr float kFullChargeSeconds = 2;
constexpr float kFlightSeconds = 0.8f;
constexpr float kDefeatSeconds = 90;

WorldPoint Here() { return BattlePlayers::me->player.position(); }

/// The robot that the script has brought onto the field.
WorldPoint Friend() {
    for (const auto& unit : BattlePlayers::players_list) {
        // A robot whose x is at or beyond the map's size counts as not yet on the field.
        if (!unit->is_local() && unit->player.x < kMapSize) return unit->player.position();
    }
    throw DriverError("no robot is on the field");
}

WorldPoint Ring() {
    // The scene's x and z are the battle's x and y, scaled by Battle::BL.
    const Vec3 position = engine::World::Current().FindByName("arrow_direction01")->position();
    return {static_cast<int>(position.x * Battle::BL), static_cast<int>(position.z * Battle::BL)};
}

WorldPoint NewestItem() {
    if (BattlePlayers::items.empty()) throw DriverError("no item is on the field");
    const battle_item_base& item = BattlePlayers::items.rbegin()->second->item;
    return {item.x, item.y};
}

}  // namespace

void TutorialPlayer::AwaitWelcome() {
    game_.Wait(kContinue);
    game_.WaitGone("LoadPanel");
}

// Returns with the given lesson current but not yet played, so on_lesson has not been called for
// it.
void TutorialPlayer::PlayUntil(GuidePosition lesson) {
    while (NewPlayerGuide::position() != lesson) {
        if (!Battle::is_newplayer_guide) throw DriverError("the tutorial ended before that lesson");
        PlayLesson();
    }
}

void TutorialPlayer::PlayToEnd() {
    while (Battle::is_newplayer_guide) PlayLesson();
}

void TutorialPlayer::Skip(std::string_view by) {
    game_.Click(by);
    game_.Click("SelectPanel/double_panel/yes");
    game_.Wait("HallPanel");
    game_.WaitGone("LoadPanel");
}

void TutorialPlayer::LoseToBoss() {
    Throw(BattlePlayers::Boss->player.position());
    game_.Wait(kRetry, kDefeatSeconds);
}

void TutorialPlayer::TryAgain() {
    game_.Click(kRetry);
    game_.Step(3);
}

void TutorialPlayer::PlayLesson() {
    const GuidePosition lesson = NewPlayerGuide::position();
    if (on_lesson) on_lesson(lesson);
    // A retry after a defeat uses up an attempt too. The limit is tested first, so twenty are made
    // before the error.
    for (int attempts = 0; NewPlayerGuide::position() == lesson; ++attempts) {
        if (attempts == kMaxAttempts) {
            throw DriverError(fmt::format("stuck in lesson {}.{}. On screen:\n{}", lesson.step, lesson.child,
                                          game_.Tree()));
        }
        game_.IsShown(kRetry) ? TryAgain() : Attempt(lesson);
        game_.Step(2);
    }
    // The position can read step 0 between lessons. Going on then would take that for a lesson of
    // its own.
    game_.WaitUntil("the next lesson, or the server's word that there is none",
                    [] { return NewPlayerGuide::position().step != 0 || !Battle::is_newplayer_guide; });
}

void TutorialPlayer::Attempt(GuidePosition lesson) {
    using namespace lessons;
    if (lesson == kWelcome || lesson == kFarewell) return game_.Click(kContinue);
    if (lesson == kWalk || lesson == kStepUp) return WalkTo(Ring());
    if (lesson == kThrow) return ThrowFromNearby(Friend(), 0);
    if (lesson == kCharge) return ThrowFromNearby(Friend(), kFullChargeSeconds);
    if (lesson == kBoss) return ThrowFromNearby(BattlePlayers::Boss->player.position(), kFullChargeSeconds);
    if (lesson == kTalent) return PickTalent();
    if (lesson == kSkill) {
        game_.TapKey(Key::k3);
        game_.StepSeconds(0.3f);
        return ThrowFromNearby(Friend(), 0);
    }
    // After the walk or the key, control falls through to the wait below, which gives the lesson
    // up to 20 frames to pass.
    if (lesson == kSnow || lesson == kGift || lesson == kCrown) WalkTo(NewestItem());
    if (lesson == kSnowman || lesson == kPopOut) game_.TapKey(Key::k1);
    // Pick-ups are handed out twice a second, and the remaining lessons pass by themselves.
    for (int frame = 0; frame < 20 && NewPlayerGuide::position() == lesson; ++frame) game_.Step();
}

void TutorialPlayer::WalkTo(WorldPoint goal) {
    const GuidePosition lesson = NewPlayerGuide::position();
    // Ends on arrival, on a change of lesson or after 300 frames, and lets go of the walker in
    // each case.
    for (int frame = 0; frame < kMaxWalkingFrames && NewPlayerGuide::position() == lesson; ++frame) {
        if (!walker_.HeadFor(goal)) break;
        game_.Step();
    }
    walker_.Stop();
}

void TutorialPlayer::Throw(WorldPoint at, float seconds_held) {
    const engine::Vec2 pixel = engine::Camera::Main()->WorldToScreenPoint(ScenePoint(at));
    // A held throw presses 40 pixels off the target and then drags onto it, so the pointer really
    // moves before the release. A quick one presses and releases on the same pixel.
    const bool aims = seconds_held > 0;
    game_.Point(Phase::kDown, aims ? pixel + engine::Vec2(0, 40) : pixel);
    game_.Step();
    if (aims) game_.Point(Phase::kMove, pixel);
    game_.StepSeconds(seconds_held);
    game_.Point(Phase::kUp, pixel);

    const GuidePosition lesson = NewPlayerGuide::position();
    // Waits out the flight, so that a hit can change the lesson before the next attempt begins.
    for (float left = kFlightSeconds; left > 0 && NewPlayerGuide::position() == lesson;
         left -= Driver::kFrame)
        game_.Step();
}

void TutorialPlayer::ThrowFromNearby(WorldPoint at, float seconds_held) {
    // Stays on the side of the target where the player already is: from x 100000 with the target
    // at 200000, it walks to 155000 and throws from there. The target is not looked up again after
    // the walk.
    WalkTo({at.x + (Here().x < at.x ? -kThrowingDistance : kThrowingDistance), at.y});
    Throw(at, seconds_held);
}

void TutorialPlayer::PickTalent() {
    game_.Wait("BattlePanel/Bottom/talent_title");
    game_.Click("BattlePanel/Bottom/talent_panel/area_2/2nd");
}

}  // namespace test
