/*
 * Turns the local player's battle counts into three reports to the server and, once the replies
 * come, adds the same counts to the player's stored numbers. GoalTally holds the counts and calls
 * back here through the two functions it is built with, while ids of completed achievements gather
 * in completeAchieve and pass on to LuaAchieve at the end of a battle. The reply handlers read the
 * tally and not the message, so the counts must stay untouched from BattleFinish until the replies
 * have arrived; Init may only run outside that span.
 */
#include "game/aftermath/achievements/battle_achieve.h"

#include "engine/core/launch_resets.h"
#include "game/aftermath/achievements/lua_achieve.h"
#include "game/battle/battle_players.h"
#include "game/battle/goal_kinds.h"
#include "game/data/rules/possessions.h"
#include "game/data/rules/progress.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/net/direct_net_message.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

namespace pb = protocol::game;

// RemoveMessage unsubscribes by clearing this, so a handler lasts as long as its entry here.
std::vector<engine::Subscription> reply_handlers;

// A null row counts as no, so a table lookup can be passed in unchecked.
bool IsCountedInBattle(const Goal* row) { return row && row->dtype == Goal::kCountedInBattle; }

// Writes two parallel lists: counts of 2 for goal 7 and 5 for goal 9 become ids 7, 9 and numbers
// 2, 5. Goals of another dtype are left out, and the report goes out even when that leaves it
// empty.
template <class Report>
void SendReport(opclient_t opcode, const BattleAchieve::Counts& counts, auto find_row) {
    Report report;
    for (const auto& [id, count] : counts) {
        if (!IsCountedInBattle(find_row(id))) continue;
        report.add_id(id);
        report.add_num(count);
    }
    GameTcp::Send(opcode, report);
}

[[maybe_unused]] const bool kReset = engine::LaunchResets::Add("BattleAchieve", [] {
    BattleAchieve::Init();
    BattleAchieve::completeAchieve.clear();
});

}  // namespace

GoalTally& BattleAchieve::tally() {
    static GoalTally tally(&IsComplete, &NoteIfComplete);
    return tally;
}

void BattleAchieve::RegisterMessage() {
    // Registering twice would otherwise leave two subscriptions per opcode, and each reply would
    // book the same counts twice.
    RemoveMessage();
    const auto listen = [](opclient_t opcode, void (*handler)()) {
        reply_handlers.push_back(DirectNetMessage::AddDirectNetEvent(opcode, {engine::kForever, handler}));
    };
    listen(opclient_t::SMSG_BATTLE_ACHIEVE, &SMSG_BATTLE_ACHIEVE);
    listen(opclient_t::SMSG_BATTLE_TASK, &SMSG_BATTLE_TASK);
    listen(opclient_t::SMSG_BATTLE_DAILY, &SMSG_BATTLE_DAILY);
}

void BattleAchieve::RemoveMessage() { reply_handlers.clear(); }

void BattleAchieve::Init() { tally().Init(); }

void BattleAchieve::BattleFinish() {
    if (!BattlePlayers::settings.is_online) return;
    // Comes before the reports, so that whatever the judging adds to the tally is sent with them.
    OnlyBattleFinish();
    using enum opclient_t;
    SendReport<pb::cmsg_battle_achieve>(CMSG_BATTLE_ACHIEVE, tally().achievements,
                                        &Config::get_t_achievement);
    SendReport<pb::cmsg_battle_task>(CMSG_BATTLE_TASK, tally().tasks, &Config::get_t_task);
    SendReport<pb::cmsg_battle_daily>(CMSG_BATTLE_DAILY, tally().dailies, &Config::get_t_daily);
    LuaAchieve::LoadFromClient(completeAchieve);
}

void BattleAchieve::OnlyBattleFinish() {
    if (!BattlePlayers::settings.is_online || !BattlePlayers::me) return;
    tally().OnlyBattleFinish(*BattlePlayers::me);
    CompleteCup();
}

void BattleAchieve::CompleteCup() {
    for (const auto& chain : ChainsOf(rules::kProgressBestCup)) {
        for (const Goal* goal : chain) {
            // Looks at the stored number alone; this battle's tally plays no part in the cup
            // chain.
            if (IsComplete(goal->id) || self::get_achieve_num(goal->id) < goal->target_num) continue;
            AchieveAnimation::AddHallAchieve(goal->id, /*check=*/true);
            completeAchieve.push_back(goal->id);
        }
    }
}

void BattleAchieve::NoteIfComplete(int id) {
    const t_achievement* row = Config::get_t_achievement(id);
    // The stored number lacks this battle until the reply books it, hence the sum: with a target
    // of 10, 8 stored and 2 counted here are enough.
    if (row && self::get_achieve_num(id) + tally().achievements[id] >= row->target_num &&
        IsFirstComplete(id)) {
        completeAchieve.push_back(id);
    }
}

bool BattleAchieve::IsComplete(int id) {
    // Without a player record nothing passes for claimed.
    return self::player && rules::Contains(self::player->achieve_reward(), id);
}

bool BattleAchieve::IsFirstComplete(int id) {
    return !rules::Contains(completeAchieve, id) && !IsComplete(id);
}

void BattleAchieve::SMSG_BATTLE_ACHIEVE() {
    if (!self::player) return;
    // Booked before the loop below, which compares the stored numbers with their targets.
    for (const auto& [id, count] : tally().achievements) self::add_achieve_num(id, count, /*check=*/true);
    for (const int id : self::player->achieve_id()) {
        const t_achievement* row = Config::get_t_achievement(id);
        if (IsCountedInBattle(row) && self::get_achieve_num(id) >= row->target_num) {
            AchieveAnimation::AddHallAchieve(id, /*check=*/false);
        }
    }
}

void BattleAchieve::SMSG_BATTLE_TASK() {
    for (const auto& [id, count] : tally().tasks) self::add_task_num(id, count, /*check=*/true);
}

void BattleAchieve::SMSG_BATTLE_DAILY() {
    for (const auto& [id, count] : tally().dailies) self::add_daily_num(id, count, /*check=*/true);
}

}  // namespace game
