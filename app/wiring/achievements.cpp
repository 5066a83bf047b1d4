// The moments at which achievements are checked.

#include "game/aftermath/achievements/battle_achieve.h"
#include "game/aftermath/achievements/lua_achieve.h"
#include "game/data/store_hooks.h"
#include "game/flow/server_hooks.h"
#include "game/shell/shell_hooks.h"

namespace app {

using namespace game;

// These are assignments, so wiring again replaces a hook with the same function instead of adding
// a second call.
void WireAchievements() {
    StartupHooks::register_achievement_replies = &BattleAchieve::RegisterMessage;
    StartupHooks::remove_achievement_replies = &BattleAchieve::RemoveMessage;
    StoreHooks::role_amount_change = &LuaAchieve::RoleAmountChange;
    StoreHooks::account_level_up = &LuaAchieve::AccountLevelUp;
    // The method names do not tell their moment: OnInit serves as the reset, and TTypeChange as
    // the check of battle achievements.
    ServerHooks::reset_achievements = &LuaAchieve::OnInit;
    ServerHooks::check_battle_achievements = &LuaAchieve::TTypeChange;
}

}  // namespace app
