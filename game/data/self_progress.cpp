// The player store's progress: goal counters, their reminder dots and the battle history.
#include <algorithm>

#include "game/data/rules/battle_rewards.h"
#include "game/data/rules/progress.h"
#include "game/data/rules/task_claims.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

using enum rules::GoalFamily;

// Keeps the counters of achievements, tasks and daily quests, counts what can be claimed, and
// holds the battle history in order. Most counter methods just name a goal family and go through
// four helpers, which check for a player and leave the arithmetic to the shared rules. Reading an
// achievement bypasses them because its progress also depends on `roles`. The two claim counts
// also write to the profile, raising negative values to 0 before they use them.
int Stored(rules::GoalFamily family, int id) {
    return self::player ? rules::StoredProgress(*self::player, family, id) : 0;
}

void Add(rules::GoalFamily family, int id, int num, bool check) {
    if (self::player) rules::AddProgress(*self::player, family, id, num, check);
}

void AddOfType(rules::GoalFamily family, int type, int num) {
    if (self::player) rules::AddProgressOfType(*self::player, family, type, num);
}

void Drop(rules::GoalFamily family, int id) {
    if (self::player) rules::DropProgress(*self::player, family, id);
}

}  // namespace

int self::get_achieve_num(int id) { return player ? rules::AchievementProgress(*player, roles, id) : 0; }
void self::add_achieve_num(int id, int num, bool check) { Add(kAchievement, id, num, check); }
void self::del_achieve_num(int id) { Drop(kAchievement, id); }
void self::add_achieve_type_num(int t, int num) { AddOfType(kAchievement, t, num); }

int self::get_task_num(int id) { return Stored(kTask, id); }
void self::add_task_num(int id, int num, bool check) { Add(kTask, id, num, check); }
void self::del_task_num(int id) { Drop(kTask, id); }
void self::add_task_type_num(int t, int num) { AddOfType(kTask, t, num); }

int self::get_daily_num(int id) { return Stored(kDaily, id); }
void self::add_daily_num(int id, int num, bool check) { Add(kDaily, id, num, check); }
void self::del_daily_num(int id) { Drop(kDaily, id); }
void self::add_daily_type_num(int type, int num) { AddOfType(kDaily, type, num); }

void self::add_all_type_num(int t, int num) {
    if (player) rules::AddProgressOfType(*player, t, num);
}

void self::check_achieve() {
    // Cleared before the check for a player, so an earlier count does not outlive the profile.
    is_achiv_show = 0;
    if (!player) return;
    // With an index of -1, level 1 would pass the test below, as 1 - 2 is not less than -1.
    player->set_achieve_index(std::max(0, player->achieve_index()));
    player->set_achieve_point(std::max(0, player->achieve_point()));
    // Level 1 is where everyone starts, so with `achieve_index` levels claimed the next is two further on.
    for (const auto& [id, level] : Config::t_achievement_reward) {
        // With 3 levels claimed, 2 to 4 are done and 5 is the first to pass, since 5 - 2 = 3.
        // Later levels pass too, so several can be counted at once.
        const bool unclaimed = id - 2 >= player->achieve_index();
        if (unclaimed && player->achieve_point() >= level.total_point && !level.rewards.empty())
            ++is_achiv_show;
    }
}

int self::check_task_daily_num() {
    if (!player) return 0;
    // A day's points below nothing are nothing, and are kept so.
    if (player->daily_point() < 0) player->set_daily_point(0);
    return rules::ClaimableDailyCount(*player);
}

void self::add_battle_result(const std::shared_ptr<kez::battle_his_t>& record) {
    // The sort reads the time through each pointer, so a null record must not enter the list.
    if (!record) return;
    battle_results.push_back(record);
    battle_results = rank_battle_result(std::move(battle_results));
    // The list grows by one record a call, so one removal is enough. What goes is the oldest,
    // which can be the record just added.
    if (battle_results.size() > rules::kRecentBattles) battle_results.pop_back();
}

self::BattleHistory self::rank_battle_result(BattleHistory list) {
    // Newest first. Being stable, the sort keeps records of equal time in their order, so of two
    // such records the one added later stands behind and is dropped sooner.
    std::ranges::stable_sort(list, std::greater{}, &kez::battle_his_t::time);
    return list;
}

}  // namespace game
