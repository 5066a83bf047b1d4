#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/fwd.hpp>
#include <limits>
#include <string_view>
#include <vector>

#include "game/battle/battle_constants.h"

namespace game {

class BattleAnimal;
class BattleAnimalMonster;
class BattleAnimalPlayer;

/// The arithmetic and the chance of the lockstep world. Every rounding here, the odd ones included, is a
/// contract between peers: change one and battles fall out of step.
class BattleOperation {
public:
    // Conversions. They saturate; NaN gives 0 and +infinity the lowest value.

    /// Floor, except that a value within 0.001 below an integer gives that integer.
    static int toInt(double x) {
        // Most values lie in range, where truncation is exact and much cheaper than the library's rounding.
        constexpr double kInRange = 1e15;
        if (!(x > -kInRange && x < kInRange)) return toIntOutOfRange(x);
        const auto floor = [](double value) {
            const auto whole = static_cast<std::int64_t>(value);
            return whole - (static_cast<double>(whole) > value);
        };
        const auto ceiling = [](double value) {
            const auto whole = static_cast<std::int64_t>(value);
            return whole + (static_cast<double>(whole) < value);
        };
        const double nudged = x + 0.001;
        const std::int64_t whole = floor(ceiling(x) < ceiling(nudged) ? nudged : x);
        return static_cast<int>(std::clamp<std::int64_t>(whole, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    }
    static int toInt(float) = delete;  ///< Say which rule is meant: widen, or call `toIntSingle`.
    static int toExactInt(double x) { return toInt(x); }
    /// Floor from 0 up; below 0, ceil(x + 0.01), so -3 gives -2.
    static int toIntSingle(float x);
    /// A heading in 0..359.
    static int checkr(double r);
    /// `checkr` of a whole number, which `toInt` leaves as it is.
    static int checkr(int r) {
        const int heading = r % 360;
        return heading < 0 ? heading + 360 : heading;
    }

    // Geometry.

    /// Sine and cosine of a heading, times 10000.
    static std::int64_t msin(int r);
    static std::int64_t mcos(int r);
    static std::int64_t msqrt(std::int64_t x);
    static std::int64_t get_distance2(std::int64_t x, std::int64_t y, std::int64_t xx, std::int64_t yy);
    static std::int64_t get_distance(std::int64_t x, std::int64_t y, std::int64_t xx, std::int64_t yy);
    /// True when the points are farther apart than `dis`.
    static bool check_distance(std::int64_t x, std::int64_t y, std::int64_t xx, std::int64_t yy, double dis);
    /// The point reached after `t` milliseconds at `speed` world units a second.
    static WorldPoint add_distance(std::int64_t x, std::int64_t y, int r, std::int64_t speed, int t);
    static WorldPoint add_distance2(std::int64_t x, std::int64_t y, int r, double l);
    /// The heading towards (x1, y1); 0 for equal points. Slopes just below 0 come out reversed.
    static int get_r(std::int64_t x, std::int64_t y, std::int64_t x1, std::int64_t y1);
    /// Its sign tells the side of the line through (x1, y1) and (x2, y2) on which (x, y) lies.
    static std::int64_t EvaluatePointToLine(std::int64_t x, std::int64_t y, std::int64_t x1, std::int64_t y1,
                                            std::int64_t x2, std::int64_t y2);
    /// Exact for segments along an axis; of any other segment only the start is tested.
    static bool IsCircleIntersectLineSeg(std::int64_t x, std::int64_t y, int r, std::int64_t x1,
                                         std::int64_t y1, std::int64_t x2, std::int64_t y2);
    /// The fan has its apex at (x1, y1), its axis along `fx`, radius `R` and an opening of `rd` degrees.
    static bool IsCircleIntersectFan(std::int64_t x, std::int64_t y, int r, std::int64_t x1, std::int64_t y1,
                                     int fx, std::int64_t R, int rd);

    // The shared random list. Each frame refills it, so draws made between frames change nothing.

    static void set_random_seed(int seed, int num);
    /// a <= result < b, or a when they are equal. Never put two draws in one expression.
    static int random(std::int64_t a, std::int64_t b);
    /// One draw, whatever the percentage.
    static bool Chance(int percent) { return random(0, 100) < percent; }
    static inline std::vector<double> rands;
    static inline int rand_index = 0;

    // Point searches. They draw, and give their last candidate when none is good.

    /// A walkable point of the spawn area.
    static WorldPoint get_avilialbe_xy();
    /// A walkable point of the spawn area outside grass.
    static WorldPoint get_avilialbe_xy1();
    /// A walkable point within `dis` of (x, y) on each axis.
    static WorldPoint get_avilialbe_xy2(std::int64_t x, std::int64_t y, std::int64_t dis);
    /// A walkable point in the camp's corner of the map.
    static WorldPoint get_team_available_xy(int camp);
    static WorldPoint GetPenguinPatrolPoint(const BattleAnimalMonster& bp);
    static WorldPoint GetAccessPatrolPoint(const BattleAnimalPlayer& bp);

    // Small rules.

    /// The charge, 0 to 100, of a throw held for `zhen` frames.
    static int calc_pre(const BattleAnimal& bp, int zhen);
    /// False when `bp1` is of another camp and invisible or in another patch of grass.
    static bool can_see(const BattleAnimal& bp, const BattleAnimal* bp1);
    /// The sum of the text's bytes.
    static int string2int(std::string_view s);
    static int getMax(int a, int b) { return std::max(a, b); }
    static int getMin(int a, int b) { return std::min(a, b); }
    template <typename T>
    static bool table_has(const std::vector<T>& t, const T& it) {
        return std::find(t.begin(), t.end(), it) != t.end();
    }

    // Curves, for drawing only.

    static float Lerp(float st, float dst, float r) { return st + (dst - st) * r; }
    static glm::vec3 LinearBezierCurve(const glm::vec3& p0, const glm::vec3& p1, float t);
    static glm::vec3 QuadBezierCurve(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t);
    static glm::vec3 CubicBezierCurve(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                      const glm::vec3& p3, float t);
    /// Cubic in x and y; z is that of `p1`.
    static glm::vec3 BezierCurve(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                 const glm::vec3& p3, float t);

private:
    /// `toInt` of NaN, the infinities and values too large to truncate exactly.
    static int toIntOutOfRange(double x);
};

}  // namespace game
