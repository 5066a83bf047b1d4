#pragma once

/// The first argument of "ChestPanel": where the chest comes from.
namespace game::chest_mode {

inline constexpr int kSlot = 0;
/// Bought in the shop; no screen opens the dialog so.
inline constexpr int kPaid = 1;
inline constexpr int kBattle = 2;
inline constexpr int kShare = 3;

}  // namespace game::chest_mode
