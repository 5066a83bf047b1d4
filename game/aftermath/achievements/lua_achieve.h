#pragma once

#include <vector>

namespace game {

/// The lobby's achievement checks. Each runs right after the change it is named for, and queues what is newly
/// reached for the hall's pop-up, once per sign-in.
class LuaAchieve {
public:
    LuaAchieve() = delete;

    /// What has been queued, or completed in a battle, since the sign-in.
    static inline std::vector<int> completeAchieve;

    static void OnInit() { completeAchieve.clear(); }
    static void RoleAmountChange(bool delay);
    static void AccountLevelUp();
    static void RoleStarLevelUp();
    /// A battle has been booked.
    static void TTypeChange();
    /// Takes note of achievements that battles completed.
    static void LoadFromClient(const std::vector<int>& ids);
    static bool IsFirstComplete(int id);

private:
    static void QueueReached(int kind, bool delay);
};

}  // namespace game
