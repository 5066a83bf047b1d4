#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/data/tables/shop_tables.h"

/// Token and token-point amounts carry four implied decimals: 10000 is one.
namespace game::rules {

inline constexpr std::uint64_t kTokenUnit = 10'000;
/// The t_withdrawal rows of the two directions.
inline constexpr int kPointsToTokensRule = 1;
inline constexpr int kTokensToJewelsRule = 2;
/// How long a withdrawal of token points waits before its tokens arrive.
inline constexpr std::uint64_t kWithdrawalWaitMs = 86'400'000;
/// The token points that each collectible role token earns a day.
inline constexpr std::uint64_t kNftDailyPoints = 5'000;

/// The bounds of one direction of the exchange, in fixed point (the rate of tokens to jewels is in token
/// units per jewel).
struct TokenLimits {
    std::uint64_t max = 0;
    std::uint64_t min = 0;
    std::uint64_t initial = 0;
    std::uint64_t step = 0;
    std::uint64_t rate = 1;

    /// What a direction uses while the table has no row for it.
    static TokenLimits Default(int rule);
    /// That, overwritten by the row when there is one.
    static TokenLimits Of(int rule);
};

/// A typed amount in fixed point: digits with an optional point and an optional leading "+"; decimals past
/// the fourth are dropped and an amount past the largest is held there. Nothing for any other text, for a
/// negative amount or for zero.
std::optional<std::uint64_t> ParseTokenAmount(std::string_view typed);

/// The amount to withdraw after the + or - button (`direction` 1 or -1) or a reset (0).
std::uint64_t StepWithdrawal(const TokenLimits& limits, std::uint64_t amount, int direction);
/// A typed amount to withdraw, within the bounds; the least for text that is no amount.
std::uint64_t TypedWithdrawal(const TokenLimits& limits, std::string_view typed);
/// A typed amount to exchange, within the bounds and lowered to whole jewels.
std::uint64_t TypedExchange(const TokenLimits& limits, std::string_view typed);
/// Whether the server may take that amount in this direction: within the bounds, and whole jewels when
/// exchanging.
bool IsTokenAmountAllowed(const TokenLimits& limits, int rule, std::uint64_t amount);

/// A wallet's address: "0x" and forty hexadecimal digits.
bool IsWalletAddress(std::string_view text);

}  // namespace game::rules
