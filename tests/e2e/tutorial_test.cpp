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

class Tutorial : public GameTest {
protected:
    TutorialPlayer Begin() {
        options_.local_server.tutorial = true;
        TutorialPlayer player(Launch());
        player.AwaitWelcome();
        return player;
    }

    static battle_player& me() { return BattlePlayers::me->player; }

    /// In interface units, the offer's cards and the plates under them, as they stand on screen.
    std::vector<Rect> OfferCards() {
        std::vector<Rect> cards;
        for (const char* path : {"talent_panel/area_{}/card", "talent_title/area_{}/plate"}) {
            for (int i = 1; i <= 3; ++i) {
                const Ref<Object> card =
                    game().Find("BattlePanel/Bottom/" + fmt::format(fmt::runtime(path), i));
                if (card) cards.push_back(engine::ui::ToInterface(*card, *engine::ui::AreaOf(*card)));
            }
        }
        return cards;
    }

    /// In interface units, the box round the newest item on the field.
    static Rect ItemOnScreen() {
        // Half the width of a gift box, in metres, with room for the arrow that bobs above it.
        constexpr float kHalfWidth = 0.4f;
        constexpr float kHeight = 1.2f;
        const auto& [tid, item] = *BattlePlayers::items.rbegin();
        const Vec3 foot = Battle::scene().ItemObject(tid)->position();
        std::optional<Rect> drawn;
        for (const Vec3& corner :
             {Vec3(-kHalfWidth, 0, -kHalfWidth), Vec3(kHalfWidth, 0, kHalfWidth),
              Vec3(-kHalfWidth, kHeight, kHalfWidth), Vec3(kHalfWidth, kHeight, -kHalfWidth)}) {
            const Vec2 point = engine::ui::Root::ScreenToInterface(
                Vec2(engine::Camera::Main()->WorldToScreenPoint(foot + corner)));
            drawn = drawn ? drawn->Union({point, point}) : Rect{point, point};
        }
        return *drawn;
    }

    /// Two seconds of whatever keys and clicks come to hand.
    void Fidget(std::mt19937& random) {
        constexpr Key kKeys[] = {Key::kW, Key::kA, Key::kS, Key::kD, Key::k1, Key::k2, Key::k3};
        for (int i = 0; i < 10; ++i) {
            const Key key = kKeys[random() % std::size(kKeys)];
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
        const LogCapture log;
        player.PlayToEnd();
        EXPECT_THAT(log.text(), Not(HasSubstr("t_preguide")));
        EXPECT_THAT(log.text(), Not(HasSubstr("t_guide")));
    }
    EXPECT_EQ(me().die, 0);
    EXPECT_EQ(me().talent_id.size(), 1u);
    EXPECT_THAT(me().buffs, testing::Contains(buff_ids::kBossCrown));
    EXPECT_THAT(game().Tree(), Not(testing::ContainsRegex("guide_(mask|res)|skill_mask")));
    EXPECT_FALSE(engine::World::Current().FindByName("arrow_direction02"));
    for (const char* path :
         {"topright/rank", "topright/mb", "topright/netfps_panel", "bottomright/jkb", "top"})
        EXPECT_TRUE(game().IsShown(std::string("BattlePanel/") + path)) << path;
    for (const auto& unit : BattlePlayers::players_list) {
        EXPECT_LT(unit->player.x, kMapSize);
        EXPECT_FALSE(unit->mianyi);
    }

    const int energy = me().cost;
    game().TapKey(Key::k2);
    game().Step(3);
    EXPECT_LT(me().cost, energy) << "the keys are free again";

    game().StepSeconds(145);
    EXPECT_FALSE(Battle::is_end);
    game().Wait("BattlePanel/end_panel", 10);
    LaunchToHall();
}

TEST_F(Tutorial, CanBeSkippedForGoodAtItsWelcomeOrInTheMiddle) {
    for (const GuidePosition lesson : {lessons::kWelcome, lessons::kBoss}) {
        const TempFolder data;
        options_.data_dir = data.path();
        TutorialPlayer player = Begin();
        player.PlayUntil(lesson);
        // At the welcome, by the words beside the button.
        player.Skip(lesson == lessons::kWelcome ? "BattlePanel/guide_panel/guide_res_left/guide_label"
                                                : "BattlePanel/topright/settings/pic");
        EXPECT_EQ(self::player->is_guide(), 0);
        EXPECT_FALSE(game().Find("BattlePanel"));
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

    game().Point(Phase::kDown, {300, 400});
    game().Point(Phase::kMove, {200, 400});
    game().Step(3);
    game().Point(Phase::kUp, {200, 400});
    game().StepSeconds(2);
    ASSERT_EQ(me().skill_id, 0);
    ASSERT_EQ(NewPlayerGuide::position(), lessons::kSkill);
    game().StepSeconds(3.5f);
    EXPECT_EQ(game().Find("BattlePanel/bottomright/jskill/di/icon")->Get<Sprite>().sprite_name(),
              "skill_flurry");

    player.PlayUntil(lessons::kBoss);
    player.LoseToBoss();
    player.TryAgain();
    EXPECT_FALSE(BattlePlayers::me->is_die);
    EXPECT_EQ(BattlePlayers::Boss->player.hp, 1000);
    player.PlayToEnd();
}

TEST_F(Tutorial, AnOfferWouldLeaveTheGiftBoxInSightAtEveryAspect) {
    for (const auto& [width, height] : {std::pair(1280, 720), std::pair(960, 720), std::pair(1600, 720)}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        const TempFolder data;
        options_.data_dir = data.path();
        options_.width = width;
        options_.height = height;
        std::vector<Rect> cards;
        std::optional<Rect> box;
        TutorialPlayer player = Begin();
        player.on_lesson = [&](GuidePosition lesson) {
            if (lesson == lessons::kTalent) {
                game().Wait("BattlePanel/Bottom/talent_title");
                cards = OfferCards();
            }
            if (lesson == lessons::kGift) box = ItemOnScreen();
        };
        player.PlayUntil(lessons::kSkill);
        ASSERT_EQ(cards.size(), 6u);
        ASSERT_TRUE(box);
        // The player takes the gift where the offer was made, so a later offer would stand where this one
        // did.
        for (const Rect& card : cards)
            EXPECT_TRUE(card.Intersection(*box).empty()) << "a card covers the box";
        const Rect screen = Rect::Around({0, 0}, engine::ui::Root::size());
        EXPECT_EQ(screen.Intersection(*box), *box) << "the box is off screen";
        Quit();
    }
}

TEST_F(Tutorial, CannotBeDerailedByFidgeting) {
    std::mt19937 random(7);
    TutorialPlayer player = Begin();
    player.on_lesson = [&](GuidePosition) { Fidget(random); };
    player.PlayToEnd();
}

}  // namespace
}  // namespace test
