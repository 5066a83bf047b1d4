// The shipped tutorial, played by input alone.

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <random>

#include "engine/scene/camera.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/ui/root.h"
#include "engine/ui/widget.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/scene/battle_scene.h"
#include "game/battle_view/scene/sample_track.h"
#include "game/data/self.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/prelude.h"
#include "tests/driver/game_test.h"
#include "tests/e2e/support/tutorial_player.h"
#include "tests/support/log_capture.h"

namespace test {
namespace {

using namespace game;
using engine::Key;
using engine::ui::Rect;
using testing::HasSubstr;
using testing::Not;
using Phase = engine::PointerEvent::Phase;

// Each test gets a TutorialPlayer from Begin and lets it play up to a lesson or to the end. In
// between, the test reads the battle's state directly, or measures on the screen what a lesson
// points at. The measuring helpers all return interface units, so that widgets and things in the
// scene can be compared.
class Tutorial : public GameTest {
protected:
    TutorialPlayer Begin() {
        // The option has to be set before Launch, which starts the game with these options. The
        // player is handed over only once the welcome is up, so PlayUntil starts from a known
        // lesson.
        options_.local_server.tutorial = true;
        TutorialPlayer player(Launch());
        player.AwaitWelcome();
        return player;
    }

    static battle_player& me() { return BattlePlayers::me->player; }

    /// In interface units, the widgets of those objects under "BattlePanel/" that are shown.
    std::vector<Rect> AreasOf(const std::vector<std::string>& paths) {
        // A path that is not found adds nothing, so the result may be shorter than the list and
        // its places may shift. Callers check the size before they rely on it.
        std::vector<Rect> areas;
        for (const std::string& path : paths) {
            if (const Ref<Object> found = game().Find("BattlePanel/" + path))
                areas.push_back(engine::ui::ToInterface(*found, *engine::ui::AreaOf(*found)));
        }
        return areas;
    }

    /// The offer's cards and the plates under them.
    std::vector<Rect> OfferCards() {
        std::vector<std::string> paths;
        for (int i = 1; i <= 3; ++i) {
            paths.push_back(fmt::format("Bottom/talent_panel/area_{}/card", i));
            paths.push_back(fmt::format("Bottom/talent_title/area_{}/plate", i));
        }
        return AreasOf(paths);
    }

    /// The stick, the throw and the three skills.
    std::vector<Rect> Controls() {
        return AreasOf({"bottomleft/move/Panel/bg", "bottomright/attack/Sprite", "bottomright/sskill",
                        "bottomright/sskill_2", "bottomright/jskill/di"});
    }

    /// In interface units, the upright box round something of that size standing at `foot`, in metres.
    static Rect OnScreen(const Vec3& foot, float half_width, float height) {
        // Empty until the first corner is projected. Starting from a plain Rect would draw the
        // origin into the box and make it too large.
        std::optional<Rect> drawn;
        // Four of the box's eight corners are enough here: two on one diagonal of the floor and
        // two on the other diagonal of the top, so that each face of the box has two of them.
        for (const Vec3& corner :
             {Vec3(-half_width, 0, -half_width), Vec3(half_width, 0, half_width),
              Vec3(-half_width, height, half_width), Vec3(half_width, height, -half_width)}) {
            const Vec2 point = engine::ui::Root::ScreenToInterface(
                Vec2(engine::Camera::Main()->WorldToScreenPoint(foot + corner)));
            drawn = drawn ? drawn->Union({point, point}) : Rect{point, point};
        }
        return *drawn;
    }

    /// The newest item on the field, with room for the arrow that bobs above it.
    static Rect ItemOnScreen() {
        // The items are ordered by id and the last is taken as the newest, which holds as long as
        // ids rise. The field must hold at least one item.
        const int tid = BattlePlayers::items.rbegin()->first;
        return OnScreen(Battle::scene().ItemObject(tid)->position(), 0.4f, 1.2f);
    }

    /// The robot that the lesson has brought on, with its name and bar above it.
    static Rect FriendOnScreen() {
        for (const auto& unit : BattlePlayers::players_list) {
            // A unit at kMapSize or beyond is off the field, so the first one inside that is not
            // the local player is the robot meant.
            if (!unit->is_local() && unit->player.x < kMapSize)
                return OnScreen(ScenePoint(unit->player.position()), 0.5f, 2.2f);
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so an empty box is
        // returned after it.
        ADD_FAILURE() << "no robot is on the field";
        return {};
    }

    /// The golden ring on the ground and the arrow that bobs over it.
    static Rect RingOnScreen() {
        const Object& ring = *engine::World::Current().FindByName("arrow_direction01");
        // The mesh's own extent serves as the half width in metres, which counts on the ring being
        // drawn unscaled.
        const engine::Bounds& drawn = ring.Child("ring").Get<engine::MeshRenderer>().mesh()->bounds();
        return OnScreen(ring.position(), drawn.most.x, 1.5f);
    }

    /// Two seconds of whatever keys and clicks come to hand.
    void Fidget(std::mt19937& random) {
        constexpr Key kKeys[] = {Key::kW, Key::kA, Key::kS, Key::kD, Key::k1, Key::k2, Key::k3};
        for (int i = 0; i < 10; ++i) {
            const Key key = kKeys[random() % std::size(kKeys)];
            // Clicks fall between 440 and 839 across and between 300 and 499 up or down. Key and
            // pointer are both let go in every round, so nothing stays held when the tutorial
            // player takes over again.
            const Vec2 pixel(440 + random() % 400, 300 + random() % 200);
            game().SetKey(key, true);
            game().Point(Phase::kDown, pixel);
            game().Step(2);
            game().Point(Phase::kUp, pixel);
            game().SetKey(key, false);
        }
    }
};

TEST_F(Tutorial, LeadsIntoAFreeMatchAndIsNotOfferedAgain) {
    TutorialPlayer player = Begin();
    {
        // Captures the log for the whole tutorial, and no longer: a lesson text that is missing
        // would show up there under its key, t_preguide or t_guide.
        const LogCapture log;
        player.PlayToEnd();
        EXPECT_THAT(log.text(), Not(HasSubstr("t_preguide")));
        EXPECT_THAT(log.text(), Not(HasSubstr("t_guide")));
    }
    EXPECT_EQ(me().die, 0);
    EXPECT_EQ(me().talent_id.size(), 1u);
    EXPECT_THAT(me().buffs, testing::Contains(buff_ids::kBossCrown));
    // What the lessons laid over the battle has to be gone, not just hidden, and the parts of the
    // panel listed below have to be back.
    EXPECT_THAT(game().Tree(), Not(testing::ContainsRegex("guide_(mask|res)|skill_mask")));
    EXPECT_FALSE(engine::World::Current().FindByName("arrow_direction02"));
    for (const char* path :
         {"topright/rank", "topright/mb", "topright/netfps_panel", "bottomright/jkb", "top"})
        EXPECT_TRUE(game().IsShown(std::string("BattlePanel/") + path)) << path;
    // No unit may be left waiting beyond the map's edge once the free match begins.
    for (const auto& unit : BattlePlayers::players_list) {
        EXPECT_LT(unit->player.x, kMapSize);
        EXPECT_FALSE(unit->mianyi);
    }

    // Using a skill costs energy, so a lower figure after the key shows that it was really used.
    const int energy = me().cost;
    game().TapKey(Key::k2);
    game().Step(3);
    EXPECT_LT(me().cost, energy) << "the keys are free again";

    // The match has to last through these 145 seconds and then end by its own clock within the
    // next wait.
    game().StepSeconds(145);
    EXPECT_FALSE(Battle::is_end);
    game().Wait("BattlePanel/end_panel", 10);
    // Begin's option still asks for the tutorial, so reaching the hall here shows that the server
    // remembers it as done.
    LaunchToHall();
}

TEST_F(Tutorial, CanBeSkippedForGoodAtItsWelcomeOrInTheMiddle) {
    for (const GuidePosition lesson : {lessons::kWelcome, lessons::kBoss}) {
        // A new folder for each round, or the skip of the first would be remembered in the second.
        // It is declared first and Quit is called at the end of the round, so the game is closed
        // before the folder goes.
        const TempFolder data;
        options_.data_dir = data.path();
        TutorialPlayer player = Begin();
        player.PlayUntil(lesson);
        // At the welcome, by the words beside the button.
        player.Skip(lesson == lessons::kWelcome ? "BattlePanel/guide_panel/guide_res_left/guide_label"
                                                : "BattlePanel/topright/settings/pic");
        EXPECT_EQ(self::player->is_guide(), 0);
        EXPECT_FALSE(game().Find("BattlePanel"));
        // A second launch on the same folder: the skip must have been saved, not just hold for the
        // running game.
        LaunchToHall();
        Quit();
    }
}

TEST_F(Tutorial, TheRingCountsThePlayerAnywhereOnItsBand) {
    TutorialPlayer player = Begin();
    player.PlayUntil(lessons::kWalk);
    const Object& ring = *engine::World::Current().FindByName("arrow_direction01");
    const engine::Bounds& drawn = ring.Child("ring").Get<engine::MeshRenderer>().mesh()->bounds();
    // On the gold band, just inside its dark rim, where a slide on the ice may well leave the player.
    const Vec3 edge = ring.position() + Vec3(0.95f * drawn.most.x, 0, 0);
    // The ring is measured in metres and a player's position in whole units of 1/BL metre, hence
    // the factor. At 0.95 of the ring's radius, a test that counted only the middle would leave
    // the player waiting.
    me().SetPosition({static_cast<int>(edge.x * Battle::BL), static_cast<int>(edge.z * Battle::BL)});
    game().WaitUntil(
        "the next lesson", [] { return NewPlayerGuide::position() != lessons::kWalk; }, 3);
}

TEST_F(Tutorial, ForgivesAWastedSkillAndALostFight) {
    TutorialPlayer player = Begin();
    player.PlayUntil(lessons::kSkill);
    for (const Key key : {Key::k1, Key::k2, Key::k3}) game().TapKey(key);
    game().StepSeconds(0.3f);
    EXPECT_EQ(me().cost, 3 * BattlePlayers::POWERUP) << "the locked skills took the energy";

    // A drag of 100 pixels to the left and a release throw the skill away from where the lesson
    // wants it. The skill is then gone, but the lesson must not move on.
    game().Point(Phase::kDown, {300, 400});
    game().Point(Phase::kMove, {200, 400});
    game().Step(3);
    game().Point(Phase::kUp, {200, 400});
    game().StepSeconds(2);
    ASSERT_EQ(me().skill_id, 0);
    ASSERT_EQ(NewPlayerGuide::position(), lessons::kSkill);
    // Five and a half seconds after the release, the button must show the skill again; without it
    // the lesson could not be finished.
    game().StepSeconds(3.5f);
    EXPECT_EQ(game().Find("BattlePanel/bottomright/jskill/di/icon")->Get<Sprite>().sprite_name(),
              "skill_flurry");

    player.PlayUntil(lessons::kBoss);
    player.LoseToBoss();
    // The retry has to bring the player back to life and put the boss at 1,000 health. Playing on
    // to the end then shows that the defeat left nothing stuck.
    player.TryAgain();
    EXPECT_FALSE(BattlePlayers::me->is_die);
    EXPECT_EQ(BattlePlayers::Boss->player.hp, 1000);
    player.PlayToEnd();
}

TEST_F(Tutorial, WhatALessonAsksForStaysInSightAtEveryAspect) {
    // The same height at 16:9, 4:3 and 20:9, so that both a narrow and a wide screen are tried.
    for (const auto& [width, height] : {std::pair(1280, 720), std::pair(960, 720), std::pair(1600, 720)}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        const TempFolder data;
        options_.data_dir = data.path();
        options_.width = width;
        options_.height = height;
        std::vector<Rect> cards;
        std::vector<std::pair<std::string, Rect>> targets;
        TutorialPlayer player = Begin();
        // Each thing is measured when its lesson begins, as the camera and the things move on
        // afterwards. The hook must be set before PlayUntil, which calls it.
        player.on_lesson = [&](GuidePosition lesson) {
            if (lesson == lessons::kTalent) {
                game().Wait("BattlePanel/Bottom/talent_title");
                cards = OfferCards();
            }
            if (lesson == lessons::kGift) targets.emplace_back("the gift box", ItemOnScreen());
            if (lesson == lessons::kSkill) targets.emplace_back("the friend", FriendOnScreen());
            if (lesson == lessons::kStepUp) {
                targets.emplace_back("the friend to step up to", FriendOnScreen());
                targets.emplace_back("the ring to step into", RingOnScreen());
            }
        };
        player.PlayUntil(lessons::kSnowman);
        // Three cards and three plates make six; the gift, the friend, the friend again and the
        // ring make four. Asserting the counts keeps the loops below from passing on empty lists,
        // and makes targets[0], the gift box, certain to exist.
        ASSERT_EQ(cards.size(), 6u);
        ASSERT_EQ(targets.size(), 4u);
        std::vector<Rect> cover = Controls();
        ASSERT_EQ(cover.size(), 5u);
        cover.push_back(AreasOf({"guide_mask_panel/card"}).at(0));
        const Rect screen = Rect::Around({0, 0}, engine::ui::Root::size());
        for (const auto& [what, target] : targets) {
            SCOPED_TRACE(fmt::format("{} from ({}, {}) to ({}, {})", what, target.min.x, target.min.y,
                                     target.max.x, target.max.y));
            // A box cut down to the screen is unchanged only if it lies wholly inside.
            EXPECT_EQ(screen.Intersection(target), target) << what << " is off screen";
            for (const Rect& over : cover)
                EXPECT_TRUE(over.Intersection(target).empty()) << "a control or the message covers " << what;
        }
        // The player takes the gift where the offer was made, so a later offer would stand where this one
        // did.
        for (const Rect& card : cards)
            EXPECT_TRUE(card.Intersection(targets[0].second).empty()) << "a card covers the gift box";
        Quit();
    }
}

TEST_F(Tutorial, CannotBeDerailedByFidgeting) {
    // The fixed seed gives the same run of numbers every time, so a failure can be repeated.
    std::mt19937 random(7);
    TutorialPlayer player = Begin();
    player.on_lesson = [&](GuidePosition) { Fidget(random); };
    player.PlayToEnd();
}

}  // namespace
}  // namespace test
