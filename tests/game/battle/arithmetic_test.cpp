/*
 * Pins down the whole-number arithmetic and random numbers of the battle, including results that
 * differ from ordinary rounding. Most tests feed a table of inputs to static functions of
 * BattleOperation and compare exact values. The random list and its read position are static as
 * well, so the order of the draws matters there. The last two tests compare two ways of drawing
 * from the generator and evaluate curves at their middle.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <glm/vec3.hpp>
#include <numbers>

#include "game/battle/battle_operation.h"
#include "game/battle/subtractive_generator.h"

namespace game {
namespace {

using Math = BattleOperation;

TEST(Arithmetic, ConversionsKeepTheirOddCorners) {
    // The finite values fit adding 0.0005 and rounding down: 0.9995 gives 1, and -0.5 gives -1.
    // Beyond the int range they stop at its ends, but both infinities give INT_MIN.
    const std::pair<double, int> doubles[] = {{0.999, 0},
                                              {0.9995, 1},
                                              {2.9995, 3},
                                              {-1.0005, -1},
                                              {-0.5, -1},
                                              {-2.9995, -3},
                                              {2147483646.9995, INT_MAX},
                                              {3e9, INT_MAX},
                                              {-3e9, INT_MIN},
                                              {1e12, INT_MAX},
                                              {-1e12, INT_MIN},
                                              {1e20, INT_MAX},
                                              {-1e20, INT_MIN},
                                              {NAN, 0},
                                              {INFINITY, INT_MIN},
                                              {-INFINITY, INT_MIN}};
    for (const auto& [value, whole] : doubles) EXPECT_EQ(Math::toInt(value), whole) << value;
    // Whole negatives come out one higher, -3 as -2, while -1.5 just loses its fraction. 2.9995
    // gives 2 here but 3 with toInt.
    const std::pair<float, int> singles[] = {{-1, 0},      {-3, -2},     {-1.5f, -1},
                                             {-1.01f, -1}, {-0.005f, 1}, {2.9995f, 2}};
    for (const auto& [value, whole] : singles) EXPECT_EQ(Math::toIntSingle(value), whole) << value;
    // 359.9995 is first rounded to 360 and then wrapped to 0.
    const std::pair<double, int> headings[] = {{-90, 270}, {360, 0}, {725, 5}, {359.9995, 0}};
    for (const auto& [value, heading] : headings) EXPECT_EQ(Math::checkr(value), heading) << value;
    // The int and double overloads must agree, also at INT_MIN, whose negation does not fit an
    // int.
    for (const int whole :
         {INT_MIN, INT_MIN + 1, -721, -720, -361, -360, -359, -1, 0, 1, 359, 360, 721, INT_MAX})
        EXPECT_EQ(Math::checkr(whole), Math::checkr(static_cast<double>(whole))) << whole;
}

TEST(Arithmetic, SinesRootsAndStepsAreExact) {
    for (int degrees = -360; degrees < 720; ++degrees) {
        ASSERT_EQ(Math::msin(degrees), std::lround(std::sin(degrees * std::numbers::pi / 180) * 10000))
            << degrees;
        ASSERT_EQ(Math::mcos(degrees), std::lround(std::cos(degrees * std::numbers::pi / 180) * 10000))
            << degrees;
    }
    // The square of 94906267 lies above 2^53, where a double no longer holds all whole numbers,
    // and 3037000499 is the largest root whose square fits 64 bits. One less than a square must
    // give the next lower root.
    for (const std::int64_t root : {1LL, 2LL, 94906267LL, 3037000499LL}) {
        EXPECT_EQ(Math::msqrt(root * root), root);
        EXPECT_EQ(Math::msqrt(root * root - 1), root - 1);
    }
    EXPECT_EQ(Math::msqrt(-4), 0);
    // 10000 times 50 over 1000 is a distance of 500, and the cosine and sine of 30 degrees make it
    // 433 and 250.
    EXPECT_EQ(Math::add_distance(0, 0, 30, 10000, 50), (WorldPoint{433, 250}));
    EXPECT_EQ(Math::add_distance(0, 0, 210, 10000, 50), (WorldPoint{-433, -250}));
    // -707.1 is rounded down to -708, not towards zero.
    EXPECT_EQ(Math::add_distance2(0, 0, 225, 1000), (WorldPoint{-708, -708}));
}

TEST(Arithmetic, HeadingsComeFromTheTangentTable) {
    // Headings are whole degrees taken from a table: (10000, 9998) gives 44 and (10000, 9999)
    // already 45.
    const int cases[][3] = {{5, 0, 0},         {-5, 0, 180},   {0, 5, 90},       {0, -5, 270},
                            {1, 1, 45},        {-1, 1, 135},   {-1, -1, 225},    {1, -1, 315},
                            {2, 1, 26},        {-100, 1, 179}, {100, -1, 359},   {10000, 9999, 45},
                            {10000, 9998, 44}, {1, 1000, 88},  {-1, -1000, 268}, {-1, 1000, 90},
                            {1, -1000, 270},   {-30000, 1, 0}, {0, 0, 0}};
    for (const auto& [x, y, heading] : cases) EXPECT_EQ(Math::get_r(0, 0, x, y), heading) << x << "," << y;
}

TEST(Arithmetic, CirclesMeetSegmentsAndFans) {
    EXPECT_TRUE(Math::IsCircleIntersectLineSeg(50, 10, 10, 0, 0, 100, 0));
    EXPECT_FALSE(Math::IsCircleIntersectLineSeg(50, 11, 10, 0, 0, 100, 0));
    EXPECT_FALSE(Math::IsCircleIntersectLineSeg(50, 50, 10, 0, 0, 100, 100))
        << "a diagonal tests only its start";
    EXPECT_TRUE(Math::IsCircleIntersectLineSeg(3, 4, 5, 0, 0, 0, 0));

    // Tests a circle of radius 100 against a fan at the origin that faces 90 with a reach of
    // 10000. With an opening of 60 its edge is at x 2887 for y 5000, so 2800 lies inside, while
    // 3100 is about 184 away from the edge. An opening of 0 behaves like 360.
    const auto touches = [](int x, int y, int opening) {
        return Math::IsCircleIntersectFan(x, y, 100, 0, 0, 90, 10000, opening);
    };
    EXPECT_TRUE(touches(0, 10100, 60));
    EXPECT_FALSE(touches(0, 10101, 60));
    EXPECT_TRUE(touches(2800, 5000, 60));
    EXPECT_FALSE(touches(3100, 5000, 60));
    EXPECT_TRUE(touches(5000, -100, 180)) << "it reaches the edge along the axis";
    EXPECT_TRUE(touches(0, -9000, 360));
    EXPECT_TRUE(touches(0, -9000, 0));
}

TEST(Arithmetic, TheRandomListIsReproducibleAndWraps) {
    Math::set_random_seed(0, 3);
    EXPECT_EQ(Math::rands, (std::vector{0.7262432699679598, 0.8173253595909687, 0.7680226893946634}));
    // Equal bounds still use up a draw, so the next call reads 0.817: -100 plus 81.7 is -18.3,
    // rounded down to -19. The fourth call wraps round to the first value.
    EXPECT_EQ(Math::random(5, 5), 5);
    EXPECT_EQ(Math::random(-100, 0), -19);
    EXPECT_EQ(Math::random(0, 100), 76);
    EXPECT_EQ(Math::random(0, 100), 72);

    Math::rands = {0.99995};
    Math::rand_index = 0;
    // 9.9995 must stay 9; rounded as toInt does it, it would reach the upper bound of 10.
    EXPECT_EQ(Math::random(0, 10), 9);

    Math::set_random_seed(INT_MAX, 100);
    const std::vector<double> of_highest = Math::rands;
    // INT_MIN has no positive counterpart in an int and shares the sequence of INT_MAX.
    Math::set_random_seed(INT_MIN, 100);
    EXPECT_EQ(Math::rands, of_highest);
}

TEST(Arithmetic, TheGeneratorGivesTheSameValuesInBulkAsOneByOne) {
    for (const int seed : {0, 12345, -7, INT_MIN}) {
        // Both generators live through all the lengths, so each run continues where the last one
        // ended: at 3, 58, 110, 220, 221, 275 and 2275. The empty run must not move the position.
        SubtractiveGenerator bulk(seed);
        SubtractiveGenerator single(seed);
        // Runs that start and end inside a round of the cells, and whole rounds from either side of one.
        for (const int length : {0, 3, 55, 52, 110, 1, 54, 2000}) {
            std::vector<double> values(length);
            bulk.Fill(values);
            for (int i = 0; i < length; ++i)
                ASSERT_EQ(values[i], single.Next()) << seed << " " << length << " " << i;
        }
    }
}

TEST(Arithmetic, CurvesPassThroughTheirMidpoints) {
    const glm::vec3 a{0, 0, 0}, b{0, 8, 4}, c{8, 8, 0}, d{8, 0, 0};
    // At 0.5 the weights are a quarter, a half and a quarter, so y is 4 + 2 = 6. These inputs are
    // exact in binary, which allows comparing without a tolerance.
    EXPECT_EQ(Math::QuadBezierCurve(a, b, c, 0.5f), glm::vec3(2, 6, 2));
    EXPECT_EQ(Math::CubicBezierCurve(a, b, c, d, 0.5f), glm::vec3(4, 6, 1.5f));
    // Agrees with the cubic curve in x and y, but z is 4 instead of 1.5.
    EXPECT_EQ(Math::BezierCurve(a, b, c, d, 0.5f), glm::vec3(4, 6, 4));
}

}  // namespace
}  // namespace game
