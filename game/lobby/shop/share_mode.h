#pragma once

/// The first argument of "SharePanel".
namespace game::share_mode {

inline constexpr int kFromSettings = 1;
/// Offers no reward. The second argument names what is shared.
inline constexpr int kShareOnly = 2;

}  // namespace game::share_mode
