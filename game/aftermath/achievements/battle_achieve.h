#pragma once

#include <vector>

#include "game/battle/goal_tally.h"

namespace game {

/// Counts what the local player achieves in an online battle, reports it at the end, and books it once the
/// server has. Offline battles and the tutorial count nothing.
class BattleAchieve {
public:
    using Counts = GoalTally::Counts;

    BattleAchieve() = delete;

    /// Achievements completed in battles since the program started.
    static inline std::vector<int> completeAchieve;

    /// The local player's counts, which the world is to be connected to.
    static GoalTally& tally();
    static WorldProgress& progress() { return tally(); }
    static void RegisterMessage();
    static void RemoveMessage();
    /// Counts from nothing.
    static void Init();
    /// Judges the whole battle and sends the three reports.
    static void BattleFinish();
    /// Judges what only the whole battle decides, and queues the cup chain's achievements that it reached.
    static void OnlyBattleFinish();

    /// The achievement's reward has been claimed.
    static bool IsComplete(int id);
    static bool IsFirstComplete(int id);

    static void SMSG_BATTLE_ACHIEVE();
    static void SMSG_BATTLE_TASK();
    static void SMSG_BATTLE_DAILY();

private:
    static void NoteIfComplete(int id);
    static void CompleteCup();
};

}  // namespace game
