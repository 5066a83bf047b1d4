/*
 * Reads typed token amounts and keeps them within the limits of an exchange rule. An amount is an
 * unsigned count of ten-thousandths of a token, and the limits use the same unit.
 * `TokenLimits::Of` takes the limits from the table or falls back on defaults, the step and typing
 * functions fit an amount to them, and `IsTokenAmountAllowed` judges a finished amount. Sums that
 * could pass the top of 64 bits are held there instead of wrapping round.
 */
#include "game/data/rules/tokens.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "game/data/tables/config.h"

namespace game::rules {
namespace {

constexpr int kDecimals = 4;
constexpr std::size_t kAddressDigits = 40;
constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();

/// The table's columns are signed; a negative bound reads as none.
std::uint64_t Widened(int value) { return value < 0 ? 0 : static_cast<std::uint64_t>(value); }

/// `a` x 10 + `digit`, held at the largest amount.
std::uint64_t Shifted(std::uint64_t a, int digit) {
    // Compares by division because `a * 10` could wrap before there was anything to compare.
    if (a > (kMost - static_cast<std::uint64_t>(digit)) / 10) return kMost;
    return a * 10 + static_cast<std::uint64_t>(digit);
}

}  // namespace

// With four decimals, the maximum of 1'000'000 is 100 tokens, and the minimums of 100'000 and 100
// are 10 tokens and 0.01.
TokenLimits TokenLimits::Default(int rule) {
    if (rule == kPointsToTokensRule)
        return {.max = 1'000'000, .min = 100'000, .initial = 100'000, .step = 10'000};
    return {.max = 1'000'000, .min = 100, .initial = 100, .step = 0, .rate = 100};
}

TokenLimits TokenLimits::Of(int rule) {
    TokenLimits limits = Default(rule);
    if (const tdic_withdrawal* row = Config::get_tdic_withdrawal(rule)) {
        limits.max = Widened(row->max_num);
        limits.min = Widened(row->min_num);
        limits.initial = Widened(row->initial_num);
        limits.step = Widened(row->changer_num);
        // Held at 1 or more because amounts are divided by the rate to find a remainder, and a
        // zero would be a division by zero.
        limits.rate = std::max<std::uint64_t>(Widened(row->tax_bum), 1);
    }
    return limits;
}

// The digits are read as one whole number and then filled up to four decimals: "1.5" gives 15 and
// three more zeros, 15000. A second point fails the digit test and refuses the text.
std::optional<std::uint64_t> ParseTokenAmount(std::string_view typed) {
    std::uint64_t amount = 0;
    int decimals = -1;  // Counts once the point has been read.
    bool any_digit = false;
    // A signed amount: a negative one is no amount.
    if (typed.starts_with('-')) return std::nullopt;
    if (typed.starts_with('+')) typed.remove_prefix(1);
    for (const char c : typed) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        any_digit = true;
        // Further decimals are cut off, not rounded, though they must still be digits: "0.00019"
        // gives 1.
        if (decimals >= kDecimals) continue;
        amount = Shifted(amount, c - '0');
        if (decimals >= 0) ++decimals;
    }
    if (!any_digit) return std::nullopt;
    for (int place = std::max(decimals, 0); place < kDecimals; ++place) amount = Shifted(amount, 0);
    if (amount == 0) return std::nullopt;
    return amount;
}

// Both directions test before they calculate, so neither can wrap. With a minimum of 100'000 and a
// step of 10'000, a step down from 105'000 lands on 100'000. Direction 0 goes back to the minimum.
std::uint64_t StepWithdrawal(const TokenLimits& limits, std::uint64_t amount, int direction) {
    if (direction > 0)
        return std::min(amount > kMost - limits.step ? kMost : amount + limits.step, limits.max);
    if (direction < 0) return amount < limits.min + limits.step ? limits.min : amount - limits.step;
    return limits.min;
}

std::uint64_t TypedWithdrawal(const TokenLimits& limits, std::string_view typed) {
    // Text that is no amount counts as the minimum.
    const std::uint64_t amount = ParseTokenAmount(typed).value_or(limits.min);
    return std::min(std::max(amount, limits.min), limits.max);
}

std::uint64_t TypedExchange(const TokenLimits& limits, std::string_view typed) {
    // The bounds of a withdrawal hold for an exchange too.
    const std::uint64_t amount = TypedWithdrawal(limits, typed);
    // Rounds down to a multiple of the rate: 12'345 at a rate of 100 becomes 12'300.
    return amount - amount % limits.rate;
}

bool IsTokenAmountAllowed(const TokenLimits& limits, int rule, std::uint64_t amount) {
    // Zero needs its own test, since a table row can set the minimum to 0.
    if (amount < limits.min || amount > limits.max || amount == 0) return false;
    return rule != kTokensToJewelsRule || amount % limits.rate == 0;
}

bool IsWalletAddress(std::string_view text) {
    // Two characters of prefix and 40 digits make 42. The prefix must be in lower case, while the
    // digits may be in either.
    if (text.size() != 2 + kAddressDigits || !text.starts_with("0x")) return false;
    return std::all_of(text.begin() + 2, text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace game::rules
