#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/battle/battle_players.h"
#include "game/battle_view/scene/item_views.h"
#include "game/battle_view/scene/sample_track.h"
#include "game/data/tables/config.h"
#include "game/units/battle_animal_monster.h"
#include "tests/game/shell/support/shell_test.h"

namespace game {
namespace {

constexpr int kSnow = 7;
constexpr float kTick = 0.02f;

/// A pick-up on the ground, the way the scene shows it.
class ItemFlightTest : public test::ShellTest {
protected:
    void SetUp() override {
        assets_.Write("effect/rongqi.json", R"({"children": [{"name": "sub"}]})");
        assets_.Write("effect/snow.json", "{}");
        Config::t_battle_items[kSnow] = {.id = kSnow, .effect = "snow", .geffect = "sparkle"};
        Config::t_roles[0] = {};
        ShellTest::SetUp();
    }

    void TearDown() override {
        views_.Clear();
        Config::t_battle_items.Clear();
        Config::t_roles.Clear();
        BattlePlayers::players.clear();
        ShellTest::TearDown();
    }

    /// Lands at `at`, and is thrown there from `from`.
    Ref<Object> Drop(WorldPoint at, WorldPoint from, int tid = 1) {
        const battle_item_base item{.tid = tid, .id = kSnow, .x = at.x, .y = at.y};
        views_.Add(item);
        views_.Throw(item, from);
        return views_.Find(tid);
    }

    /// One engine frame of flights; how many takers were shown their pick-up.
    int Fly() {
        Step(1, kTick);
        int arrivals = 0;
        views_.ItemPos([&](const BattleAnimal&, const std::string&) { ++arrivals; });
        return arrivals;
    }

    ItemViews views_;
};

TEST_F(ItemFlightTest, ADropArcsOverItsWayAndRestsWhereItLands) {
    // Two scene units away: 0.7 s at 2/0.7 units a second, one unit high in the middle.
    const Ref<Object> item = Drop({20000, 0}, {0, 0});
    ASSERT_TRUE(item);
    float highest = 0;
    int frames = 1;
    for (Fly(); frames < 100 && item->local_position().x < 2; ++frames) {
        highest = std::max(highest, item->local_position().y);
        Fly();
    }
    EXPECT_NEAR(frames * kTick, 0.7f, kTick);
    // Its height follows the distance still to go at the start of each frame.
    EXPECT_NEAR(highest, 1.1f, 0.06f);
    EXPECT_EQ(item->local_position(), Vec3(2, 0.1f, 0));
    Fly();
    EXPECT_EQ(item->local_position(), Vec3(2, 0.1f, 0)) << "a landed item stays put";
}

TEST_F(ItemFlightTest, ADropsSpeedComesFromItsDistanceInWholeWorldUnits) {
    // Three units each way is 4.24 units, which counts as 4: the flight takes 6% longer than 0.7 s, and
    // lands on the first frame that would carry it past the landing point.
    const Ref<Object> item = Drop({3, 3}, {0, 0});
    ASSERT_TRUE(item);
    const Vec3 landed = ScenePoint({3, 3}) + Vec3(0, 0.1f, 0);
    int frames = 1;
    for (Fly(); frames < 100 && item->local_position() != landed; ++frames) Fly();
    EXPECT_EQ(frames, static_cast<int>(std::ceil(0.7f * std::sqrt(18.0f) / 4 / kTick)));
}

TEST_F(ItemFlightTest, ADropWithNowhereToGoLandsAtOnce) {
    const Ref<Object> item = Drop({30000, 40000}, {30000, 40000});
    ASSERT_TRUE(item);
    Fly();
    EXPECT_EQ(item->local_position(), Vec3(3, 0.1f, 4));
    item->SetLocalPosition({});
    Fly();
    EXPECT_EQ(item->local_position(), Vec3()) << "its flight is over";
}

TEST_F(ItemFlightTest, ATakenItemHopsTowardsItsTakerAndEndsInThePickUpEffect) {
    // The taker stands still two scene units away, so the item covers three units a second of that.
    const auto taker = std::make_shared<BattleAnimalMonster>(battle_monster{{.guid = "1001", .x = 30000}});
    BattlePlayers::players[taker->animal.guid] = taker;
    const battle_item_base item{.tid = 1, .id = kSnow, .x = 10000, .y = 0};
    const Ref<Object> shown = Drop({item.x, item.y}, {item.x, item.y});
    views_.Remove(item, taker.get());
    EXPECT_FALSE(views_.Find(1)) << "no longer on the map";

    float highest = 0;
    int frames = 1;
    for (; frames < 100 && Fly() == 0; ++frames) highest = std::max(highest, shown->local_position().y);
    EXPECT_NEAR(frames * kTick, 0.3f, kTick);
    EXPECT_NEAR(highest, 1.1f, 0.01f);
    EXPECT_NEAR(shown->local_position().x, 1.9f, 0.07f);
    EXPECT_EQ(Fly(), 0) << "it arrives once";

    // A taker that leaves the world first is shown nothing.
    const battle_item_base second{.tid = 2, .id = kSnow, .x = 10000, .y = 0};
    Drop({second.x, second.y}, {second.x, second.y}, second.tid);
    views_.Remove(second, taker.get());
    BattlePlayers::players.clear();
    int arrivals = 0;
    for (int frame = 0; frame < 30; ++frame) arrivals += Fly();
    EXPECT_EQ(arrivals, 0);
}

}  // namespace
}  // namespace game
