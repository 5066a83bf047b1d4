/*
 * Integer geometry for the battle: headings in whole degrees, with sines and tangents scaled by
 * 10000. The tables are built at compile time and feed the functions that move points, find
 * headings and test circles against segments and fans. Distances go through msqrt, whose result is
 * an exact integer floor, so rounding in the floating-point root does not reach the callers.
 */
#include <array>
#include <cmath>

#include "game/battle/battle_operation.h"

namespace game {
namespace {

using std::int64_t;

constexpr int64_t kOne = 10000;  ///< 1 in the tables' fixed point.

/// Sines of 0 to 90 degrees, rounded. Written out, so that no peer's maths library has a say.
constexpr std::array<int, 91> kSines = {
    0,    175,  349,  523,  698,  872,  1045, 1219, 1392, 1564, 1736, 1908, 2079, 2250, 2419, 2588,
    2756, 2924, 3090, 3256, 3420, 3584, 3746, 3907, 4067, 4226, 4384, 4540, 4695, 4848, 5000, 5150,
    5299, 5446, 5592, 5736, 5878, 6018, 6157, 6293, 6428, 6561, 6691, 6820, 6947, 7071, 7193, 7314,
    7431, 7547, 7660, 7771, 7880, 7986, 8090, 8192, 8290, 8387, 8480, 8572, 8660, 8746, 8829, 8910,
    8988, 9063, 9135, 9205, 9272, 9336, 9397, 9455, 9511, 9563, 9613, 9659, 9703, 9744, 9781, 9816,
    9848, 9877, 9903, 9925, 9945, 9962, 9976, 9986, 9994, 9998, 10000};

/// Sines of every heading, 0 to 359, from the quarter turn above.
constexpr auto kSinesAround = [] {
    std::array<int64_t, 360> table{};
    for (int r = 0; r < 360; ++r) {
        // The second half turn mirrors the first with its sign changed. For 210 degrees, half_turn
        // is 30, the sine is 5000 and the entry becomes -5000.
        const int half_turn = r % 180;
        const int sine = kSines[std::min(half_turn, 180 - half_turn)];
        table[r] = r < 180 ? sine : -sine;
    }
    return table;
}();

/// Tangents of 0 to 89 degrees, truncated; that of 45 degrees falls one short.
constexpr std::array<int, 90> kTangents = {
    0,     174,   349,   524,   699,   874,   1051,  1227,   1405,   1583,   1763,   1943,  2125,
    2308,  2493,  2679,  2867,  3057,  3249,  3443,  3639,   3838,   4040,   4244,   4452,  4663,
    4877,  5095,  5317,  5543,  5773,  6008,  6248,  6494,   6745,   7002,   7265,   7535,  7812,
    8097,  8390,  8692,  9004,  9325,  9656,  9999,  10355,  10723,  11106,  11503,  11917, 12348,
    12799, 13270, 13763, 14281, 14825, 15398, 16003, 16642,  17320,  18040,  18807,  19626, 20503,
    21445, 22460, 23558, 24750, 26050, 27474, 29042, 30776,  32708,  34874,  37320,  40107, 43314,
    47046, 51445, 56712, 63137, 71153, 81443, 95143, 114300, 143006, 190811, 286362, 572899};

/// Tangents of -89 to 89 degrees.
constexpr auto mtan = [] {
    std::array<int, 179> table{};
    for (int degrees = 0; degrees < 90; ++degrees) {
        table[89 + degrees] = kTangents[degrees];
        table[89 - degrees] = -kTangents[degrees];
    }
    // The truncated table would give -9999 here. A slope of exactly -10000 would then sort below
    // this entry, and get_r would turn the diagonal dx = -1, dy = 1 into 134 instead of 135.
    table[89 - 45] = -kOne;
    return table;
}();

}  // namespace

// Takes any heading, negative ones included: -30 wraps to 330 and gives -5000.
int64_t BattleOperation::msin(int r) {
    // Most headings are in 0..359 already.
    if (r < 0 || r >= 360) r = (r % 360 + 360) % 360;
    return kSinesAround[r];
}

// Reducing r before adding 90 keeps the sum from overflowing for very large headings.
int64_t BattleOperation::mcos(int r) { return msin(r % 360 + 90); }

// The largest integer whose square does not exceed x: 24 gives 4 and 25 gives 5. Zero and negative
// input give 0. The work is done unsigned so that squaring root + 1 near the top of the range
// cannot overflow.
int64_t BattleOperation::msqrt(int64_t x) {
    if (x <= 0) return 0;
    // The floating-point root is only a first guess; the integer steps make it exact.
    const auto square = static_cast<std::uint64_t>(x);
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(x)));
    while (root * root > square) --root;
    while ((root + 1) * (root + 1) <= square) ++root;
    return static_cast<int64_t>(root);
}

int64_t BattleOperation::get_distance2(int64_t x, int64_t y, int64_t xx, int64_t yy) {
    return (x - xx) * (x - xx) + (y - yy) * (y - yy);
}

int64_t BattleOperation::get_distance(int64_t x, int64_t y, int64_t xx, int64_t yy) {
    return msqrt(get_distance2(x, y, xx, yy));
}

// True when the points lie farther apart than dis, so callers wanting "within reach" negate it; a
// distance of exactly dis gives false. Comparing squares avoids the root.
bool BattleOperation::check_distance(int64_t x, int64_t y, int64_t xx, int64_t yy, double dis) {
    return dis * dis < static_cast<double>(get_distance2(x, y, xx, yy));
}

// With speed per second and t in milliseconds, the divisor removes both the 1000 and the sine
// scale. Speed 1000 for 100 ms at heading 60 gives a travel of 100000 and a step of 50 in x and 86
// in y. The fraction is cut off towards zero, so many short steps can fall behind one long step.
WorldPoint BattleOperation::add_distance(int64_t x, int64_t y, int r, int64_t speed, int t) {
    constexpr int64_t kDivisor = kOne * 1000;
    const int64_t travel = speed * t;
    return {static_cast<int>(x + travel * mcos(r) / kDivisor),
            static_cast<int>(y + travel * msin(r) / kDivisor)};
}

// Unlike add_distance, l is the whole distance to go, with no time factor.
WorldPoint BattleOperation::add_distance2(int64_t x, int64_t y, int r, double l) {
    const auto step = [l](int64_t from, int64_t direction) {
        return toInt(static_cast<double>(direction) * l / kOne + static_cast<double>(from));
    };
    return {step(x, mcos(r)), step(y, msin(r))};
}

// Heading from the first point to the second, 0 to 359, with 90 towards growing y. Two equal
// points give 0.
int BattleOperation::get_r(int64_t x, int64_t y, int64_t x1, int64_t y1) {
    const int64_t dx = x1 - x;
    const int64_t dy = y1 - y;
    // Level and upright directions are settled first; the division below needs dx to be nonzero.
    if (dy == 0) return dx < 0 ? 180 : 0;
    if (dx == 0) return dy > 0 ? 90 : 270;

    // The last entry is never consulted, so no heading comes out as 89 or 269.
    const auto above = std::upper_bound(mtan.begin(), mtan.end() - 1, dy * kOne / dx);
    // The slope does not tell a direction from its opposite, so the search yields -90 to 88 and
    // the signs are restored afterwards. For dx = -1, dy = 1 the slope is -10000, the search gives
    // -45, and adding 180 makes 135. For dx = dy = -1 it gives 45, and dy < 0 turns that into 225.
    int heading = static_cast<int>(above - mtan.begin()) - 90;
    if (heading < 0) heading += 180;
    if (dy < 0) heading += 180;
    return heading;
}

// Zero for a point on the line through the two others; the sign tells the side. For the line from
// (0, 0) to (10, 0), the point (0, 5) gives -50 and (0, -5) gives 50.
int64_t BattleOperation::EvaluatePointToLine(int64_t x, int64_t y, int64_t x1, int64_t y1, int64_t x2,
                                             int64_t y2) {
    return (x1 - x2) * y + (y2 - y1) * x + x2 * y1 - x1 * y2;
}

bool BattleOperation::IsCircleIntersectLineSeg(int64_t x, int64_t y, int r, int64_t x1, int64_t y1,
                                               int64_t x2, int64_t y2) {
    const auto reaches = [&](int64_t px, int64_t py) { return r * r >= get_distance2(x, y, px, py); };
    const int64_t length = get_distance(x1, y1, x2, y2);
    if (length == 0) return reaches(x1, y1);

    const int64_t ux = (x2 - x1) / length;
    const int64_t uy = (y2 - y1) / length;
    const int64_t along = ux * (x - x1) + uy * (y - y1);
    if (along <= 0) return reaches(x1, y1);
    if (along >= length) return reaches(x2, y2);
    return reaches(x1 + ux * along, y1 + uy * along);
}

bool BattleOperation::IsCircleIntersectFan(int64_t x, int64_t y, int r, int64_t x1, int64_t y1, int fx,
                                           int64_t R, int rd) {
    // Out of reach of even the full circle of radius R. Past this test, a full turn is a hit
    // without looking at the edges.
    if (get_distance2(x, y, x1, y1) > (r + R) * (r + R)) return false;
    if (rd >= 360) return true;

    const int64_t axis_x = R * mcos(fx) / kOne;
    const int64_t axis_y = R * msin(fx) / kOne;
    // The two edges are the axis turned by half of rd either way. The halving drops an odd degree,
    // so 45 uses 22 on each side.
    const int64_t c = mcos(rd / 2);
    const int64_t s = msin(rd / 2);
    const int64_t left_x = (axis_x * c - axis_y * s) / kOne;
    const int64_t left_y = (axis_x * s + axis_y * c) / kOne;
    const int64_t right_x = (axis_x * c + axis_y * s) / kOne;
    const int64_t right_y = (axis_y * c - axis_x * s) / kOne;

    const int64_t px = x - x1;
    const int64_t py = y - y1;
    // Two cross products test whether the circle's centre lies between the edges. The distance has
    // been checked already, so such a centre is a hit.
    if (left_y * px - left_x * py >= 0 && right_x * py - right_y * px >= 0) return true;
    return IsCircleIntersectLineSeg(x, y, r, x1, y1, x1 + left_x, y1 + left_y) ||
           IsCircleIntersectLineSeg(x, y, r, x1, y1, x1 + right_x, y1 + right_y);
}

}  // namespace game
