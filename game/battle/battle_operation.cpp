/*
 * Holds the out-of-line roundings, the shared random list and the small rules for charge and
 * sight. Seeding refills the list and rewinds its index; draws then walk it in a circle, so both
 * the number and the order of draws decide every later result.
 */
#include "game/battle/battle_operation.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/launch_resets.h"
#include "game/battle/subtractive_generator.h"
#include "game/units/battle_animal.h"

namespace game {

namespace {

[[maybe_unused]] const bool kReset =
    engine::LaunchResets::Keep("BattleOperation", BattleOperation::rands, BattleOperation::rand_index);

}  // namespace
namespace {

int Saturate(double whole) {
    using Limits = std::numeric_limits<int>;
    if (std::isnan(whole)) return 0;
    // Catches both infinities before the clamp, which would send the positive one to the highest
    // value.
    if (std::isinf(whole)) return Limits::min();
    return static_cast<int>(std::clamp<double>(whole, Limits::min(), Limits::max()));
}

}  // namespace

int BattleOperation::toIntOutOfRange(double x) {
    const double nudged = x + 0.001;
    // The nudge applies only where it crosses an integer: 2.9995 gives 3, but 2.5 stays 2. The
    // inline path of `toInt` follows the same rule, and the two must agree.
    return Saturate(std::floor(std::ceil(x) < std::ceil(nudged) ? nudged : x));
}

int BattleOperation::toIntSingle(float x) { return Saturate(x < 0 ? std::ceil(x + 0.01f) : std::floor(x)); }

int BattleOperation::checkr(double r) {
    const int heading = toInt(r) % 360;
    return heading < 0 ? heading + 360 : heading;
}

void BattleOperation::set_random_seed(int seed, int num) {
    SubtractiveGenerator generator(seed);
    // A count of zero or less leaves the list empty, and `random` then throws.
    rands.resize(std::max(num, 0));
    generator.Fill(rands);
    rand_index = 0;
}

int BattleOperation::random(std::int64_t a, std::int64_t b) {
    if (rands.empty()) throw std::logic_error("the battle's random list has not been seeded");
    std::int64_t result = a + toInt(rands[rand_index] * static_cast<double>(b - a));
    // Rounding can reach the excluded bound: for 0 to 100, a draw of 0.99999 gives 99.999, which
    // `toInt` makes 100, and this brings it back to 99.
    if (result == b && a != b) --result;
    // Equal bounds use up a draw too, so the index moves on whatever the range.
    if (++rand_index == std::ssize(rands)) rand_index = 0;
    return static_cast<int>(result);
}

int BattleOperation::calc_pre(const BattleAnimal& bp, int zhen) {
    constexpr int kDelayMs = 500;
    constexpr int kMsPerPercent = 15;
    const int duration = 100 - bp.attr_value[slot::kChargeSpeed];
    if (duration <= 0) return 100;
    // Twenty frames are 1000 ms, which leaves 500 after the delay and gives 33 percent; a charge
    // speed of 50 makes that 66. Before the delay is over the value is negative or zero, and the
    // clamp gives 0.
    const int charged = (zhen * kFrameMs - kDelayMs) / kMsPerPercent;
    return std::clamp(toInt(charged * 100.0 / duration), 0, 100);
}

bool BattleOperation::can_see(const BattleAnimal& bp, const BattleAnimal* bp1) {
    if (!bp1 || bp1->animal.camp == bp.animal.camp) return true;
    // A unit in patch 3 is hidden from viewers in patch 2 or in the open, but not from one in
    // patch 3.
    const bool in_other_grass = bp1->cao > 0 && bp1->cao != bp.cao;
    return !in_other_grass && !bp1->attr->is_yinshen();
}

int BattleOperation::string2int(std::string_view s) {
    int sum = 0;
    // Reading bytes as unsigned keeps the sum the same where plain `char` is signed.
    for (const unsigned char byte : s) sum += byte;
    return sum;
}

}  // namespace game
