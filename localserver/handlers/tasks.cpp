/*
 * Pays out rewards for levels, tasks, dailies and activity, each once per claim mark in the
 * player's record. The handlers share one course: load the player, refuse what is already claimed
 * or not yet earned, set the mark, then book the reward. The mark and the reward are changed on
 * the same loaded copy, so they are meant to be stored together.
 */
#include "game/data/rules/task_claims.h"
#include "game/data/tables/config.h"
#include "game/net/proto/reward.pb.h"
#include "localserver/handlers/grant_reply.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;
namespace rules = game::rules;
using game::Config;

void ClaimLevelReward(const Request& request) {
    const int level = request.Read<pb::cmsg_level_reward>().level();
    Player player = request.services.players.Load(request.guid);
    // Asked before whether it is earned, so a repeated claim is answered as claimed.
    if (rules::Contains(player.record.level_reward(), level)) throw Refusal("Server_claimed");
    if (!rules::IsLevelRewardClaimable(player.record, level)) throw Refusal("Server_not_earned");
    rules::MarkLevelRewardClaimed(player.record, level);
    GrantAndReply<pb::smsg_level_reward>(request, player, Config::get_t_exp(level)->rewards,
                                         SMSG_LEVEL_REWARD);
}

void ClaimTask(const Request& request) {
    const int id = request.Read<pb::cmsg_task>().id();
    Player player = request.services.players.Load(request.guid);
    const game::t_task* task = Config::get_t_task(id);
    if (!task) throw Refusal("Server_bad_request");
    if (rules::Contains(player.record.task_reward(), id)) throw Refusal("Server_claimed");
    // The level is a condition of its own: for a task of level 10, a player at level 9 is refused
    // even if his progress is complete.
    if (player.record.level() < task->level || !rules::IsTaskClaimable(player.record, *task))
        throw Refusal("Server_not_earned");
    rules::MarkTaskClaimed(player.record, id);
    Book(request.services, player, task->rewards);
    // One save stores both mark and reward. Saving between the two could leave a claim without its
    // reward, and replying earlier could promise what was not stored.
    request.services.players.Save(player);
    request.Reply(SMSG_TASK);
    request.services.PushBalances(player.record);
}

void ClaimDaily(const Request& request) {
    const int id = request.Read<pb::cmsg_daily>().id();
    Player player = request.services.players.Load(request.guid);
    const game::t_daily* daily = Config::get_t_daily(id);
    if (!daily) throw Refusal("Server_bad_request");
    if (rules::Contains(player.record.daily_reward(), id)) throw Refusal("Server_claimed");
    if (!rules::IsDailyClaimable(player.record, *daily)) throw Refusal("Server_not_earned");
    // Takes the whole table row, where the other claims are marked by number.
    rules::MarkDailyClaimed(player.record, *daily);
    Book(request.services, player, daily->rewards);
    request.services.players.Save(player);
    request.Reply(SMSG_DAILY);
    request.services.PushBalances(player.record);
}

// Works on the daily reward table, whose claims are listed in daily_get_id, apart from the dailies
// in daily_reward.
void ClaimActivityReward(const Request& request) {
    const int id = request.Read<pb::cmsg_daily_reward>().id();
    Player player = request.services.players.Load(request.guid);
    const game::tdic_daily_reward* row = Config::get_t_daily_reward(id);
    if (!row) throw Refusal("Server_bad_request");
    if (rules::Contains(player.record.daily_get_id(), id)) throw Refusal("Server_claimed");
    if (!rules::IsActivityRewardClaimable(player.record, *row)) throw Refusal("Server_not_earned");
    rules::MarkActivityRewardClaimed(player.record, id);
    // This table spells its one reward out in four columns, so it is put together as an Rds before
    // booking.
    Book(request.services, player, game::Rds{row->type, row->value1, row->value2, row->value3});
    request.services.players.Save(player);
    request.Reply(SMSG_DAILY_REWARD);
    request.services.PushBalances(player.record);
}

}  // namespace

// CMSG_DAILY claims a single daily and CMSG_DAILY_REWARD an activity reward, so the two are easily
// confused.
Routes TaskRoutes() {
    return {
        {CMSG_LEVEL_REWARD, {ClaimLevelReward}},
        {CMSG_TASK, {ClaimTask}},
        {CMSG_DAILY, {ClaimDaily}},
        {CMSG_DAILY_REWARD, {ClaimActivityReward}},
    };
}

}  // namespace localserver
