/*
 * Checks how icons fly along curves or wait out a delay in the battle display. An icon is taken
 * with get_type_obj, handed over by AddPath or AddDelay under a running key, and advanced by each
 * Animation call. At its end it is freed for reuse, and a path's task runs once its last flight
 * has landed. The tests look into the player's pos_t_ as well as at the scene objects.
 */
#include "game/battle_view/hud/flight_player.h"

#include <gmock/gmock.h>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/battle_view/models/bobjpool.h"
#include "tests/support/world_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// An eighth of a second has an exact binary form, so sums of ticks meet 0.25, 0.5 and 1 exactly
// and the frame counts in the tests are firm.
constexpr float kTick = 0.125f;

/// An effect layer with the four icon templates, and the display's widget pool.
class FlightPlayerTest : public test::WorldTest {
protected:
    // The time scale belongs to the whole engine, and one test leaves it at 2.
    ~FlightPlayerTest() override { engine::Time::SetScale(1); }

    /// A flight along a straight line from the origin, drawn as a curve whose progress is even.
    single_path Straight(FlightIcon type, Vec3 to, float seconds) {
        // Control points at one and two thirds of the way make x and y grow evenly: a quarter of
        // the time gives a quarter of the way. Each call also takes an icon through get_type_obj.
        const Vec3 third = to / 3.0f;
        return {.ed_p = to,
                .mid_p1 = {third.x, third.y, 2},
                .mid_p2 = {2 * third.x, 2 * third.y, 2},
                .total_t = seconds,
                .dt = &player_.get_type_obj(type)};
    }

    void Frame() {
        Step(1, kTick);
        player_.Animation();
    }

    static Object& MakeLayer() {
        Object& layer = Object::Create("effectpanel");
        for (const char* name : {"movePoint", "movePoint1", "item_effect", "movePoint2"})
            Object::Create(name, layer).SetActive(false);
        return layer;
    }

    // Members are built in this order, and the player is given the layer and the pool, so both
    // must be declared before it.
    Object& layer_ = MakeLayer();
    bobjpool pool_;
    FlightPlayer player_{layer_, pool_};
    std::vector<std::string> notes_;
};

TEST_F(FlightPlayerTest, AFlightShowsItsStartThenLandsOnItsEndInRealTimeAndThenRunsItsTask) {
    for (const float time_scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(time_scale);
        engine::Time::SetScale(time_scale);
        // Half a second is four ticks. The first frame draws the start, so x runs 0, 25, 50, 75
        // and the fifth frame lands. Real time makes this the same at both scales.
        single_path flight = Straight(FlightIcon::kOrb, {100, 40, 0}, 0.5f);
        const resource_info& orb = *flight.dt;
        // The task notes what it finds, and "hidden" shows that the icon is freed before the task
        // runs.
        const int key = player_.AddPath({.s_path = flight}, task_unit{.execute = [&](task_unit&) {
                                            notes_.push_back(orb.obj->active() ? "shown" : "hidden");
                                        }});
        std::vector<float> xs;
        for (int frame = 0; frame < 4; ++frame) {
            Frame();
            xs.push_back(orb.obj->local_position().x);
            EXPECT_EQ(orb.obj->local_position().z, 2) << "a flight keeps to the depth of its control points";
        }
        EXPECT_THAT(xs, testing::Pointwise(testing::FloatNear(0.01f), {0.0f, 25.0f, 50.0f, 75.0f}));
        EXPECT_THAT(notes_, IsEmpty());
        Frame();
        EXPECT_EQ(orb.obj->local_position(), Vec3(100, 40, 0));
        EXPECT_THAT(notes_, ElementsAre("hidden"));
        EXPECT_THAT(player_.pos_t_.paths, IsEmpty());
        EXPECT_TRUE(player_.pos_t_.r_time.contains(key) && player_.pos_t_.funcs.contains(key))
            << "an ended key's clock and task are left behind";
        notes_.clear();
    }
}

TEST_F(FlightPlayerTest, TheFlightsOfOneEntryVanishAsTheyLandAndItsTaskRunsOnceWithTheLast) {
    effect_path sparks{.isMulti = true};
    for (const float seconds : {0.5f, 0.25f, 0.5f})
        sparks.ms_path.push_back(Straight(FlightIcon::kSpark, {80, 0, 0}, seconds));
    // These references are taken before sparks is moved away. They name the player's icons, not
    // parts of sparks, so they hold afterwards.
    const resource_info& quick = *sparks.ms_path[1].dt;
    const resource_info& slow = *sparks.ms_path[0].dt;
    player_.AddPath(std::move(sparks), task_unit{.execute = [&](task_unit&) { notes_.push_back("landed"); }});

    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_FALSE(quick.obj->active());
    EXPECT_TRUE(slow.obj->active());
    EXPECT_EQ(player_.pos_t_.paths.at(0).ms_path.size(), 2u);
    // The slow flights land on the second of these five frames; the rest show that the task is not
    // run again.
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_THAT(notes_, ElementsAre("landed"));
    EXPECT_FALSE(slow.obj->active());
    EXPECT_THAT(player_.pos_t_.paths, IsEmpty());
}

TEST_F(FlightPlayerTest, KeysCountUpAcrossEntriesAndADelayLastsItsOwnTime) {
    resource_info& flash = player_.get_type_obj(FlightIcon::kFlash);
    resource_info& longer = player_.get_type_obj(FlightIcon::kFlash);
    EXPECT_EQ(player_.AddDelay(flash, 0.5), 0);
    EXPECT_EQ(player_.AddPath({.s_path = Straight(FlightIcon::kTalent, {10, 0, 0}, 2)}), 1);
    EXPECT_EQ(player_.AddDelay(longer, 1), 2);
    EXPECT_EQ(player_.pos_t_.length, 3);

    for (int frame = 0; frame < 4; ++frame) Frame();
    EXPECT_TRUE(flash.obj->active()) << "shown while its clock is short of its time";
    Frame();
    EXPECT_EQ(std::pair(flash.obj->active(), flash.state), std::pair(false, 0));
    EXPECT_TRUE(longer.obj->active());
    // One second is eight ticks and the first frame stands at 0, so the end shows on the ninth
    // frame, 4 + 1 + 4.
    for (int frame = 0; frame < 4; ++frame) Frame();
    EXPECT_FALSE(longer.obj->active());
}

TEST_F(FlightPlayerTest, IconsAreMovedThroughTheWidgetPoolAndReusedAtScaleOneWhereTheyWereLeft) {
    resource_info& first = player_.get_type_obj(FlightIcon::kSpark);
    resource_info& second = player_.get_type_obj(FlightIcon::kSpark);
    const resource_info& other_type = player_.get_type_obj(FlightIcon::kOrb);
    EXPECT_EQ(std::tuple(first.objid, second.objid, other_type.objid), std::tuple(0, 1, 2));
    EXPECT_EQ(std::tuple(first.state, first.typeid_, first.obj->name()), std::tuple(1, 2, "movePoint1"));
    EXPECT_EQ(first.obj->parent().get(), &layer_);

    player_.Place(first, {30, 20, 0});
    EXPECT_EQ(pool_.get_localPosition(first.objid), Vec3(30, 20, 0));
    pool_.set_localScale(first.objid, Vec3(3));
    // The later icon is freed first, so getting the earlier one back proves that the order of
    // making counts, not that of freeing.
    FlightPlayer::remove_type_obj(second);
    FlightPlayer::remove_type_obj(first);
    EXPECT_FALSE(first.obj->active());

    resource_info& again = player_.get_type_obj(FlightIcon::kSpark);
    EXPECT_EQ(&again, &first) << "the first free one, in the order they were made";
    EXPECT_EQ(std::tuple(again.state, again.obj->active()), std::tuple(1, true));
    EXPECT_EQ(again.obj->local_scale(), Vec3(1));
    EXPECT_EQ(again.obj->local_position(), Vec3(30, 20, 0));
    EXPECT_EQ(layer_.child_count(), 4 + 3) << "no icon is made while one is free";
}

TEST_F(FlightPlayerTest, ControlPointsDrawBothXThenBothYFromTheEnginesGeneratorAtDepthTwo) {
    engine::Random::Seed(11);
    // Declarators in one declaration are evaluated left to right, so the draws are x1, x2, y1, y2.
    // Reseeding below lets DrawControlPoints repeat them. Its first pair is given high end first,
    // yet draws from -100 to 300.
    const float x1 = engine::Random::Range(-100.0f, 300.0f), x2 = engine::Random::Range(-100.0f, 300.0f);
    const float y1 = engine::Random::Range(5.0f, 9.0f), y2 = engine::Random::Range(5.0f, 9.0f);
    engine::Random::Seed(11);
    single_path path;
    FlightPlayer::DrawControlPoints(path, {300, -100}, {5, 9});
    EXPECT_EQ(path.mid_p1, Vec3(x1, y1, 2));
    EXPECT_EQ(path.mid_p2, Vec3(x2, y2, 2));
}

}  // namespace
}  // namespace game
