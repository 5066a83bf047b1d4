#include "game/data/rules/progress.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "game/data/tables/config.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/reward.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;
namespace rules = game::rules;

/// The counts of one family in what the replay counted for a player.
template <rules::GoalFamily kFamily>
const auto& CountsOf(const protocol::referee::seat_goals& goals) {
    using enum rules::GoalFamily;
    if constexpr (kFamily == kAchievement) return goals.achievements();
    if constexpr (kFamily == kTask) return goals.tasks();
    if constexpr (kFamily == kDaily) return goals.dailies();
}

/// A count report as a map, leaving out what was never counted.
std::map<int, int> Counted(const auto& report) {
    std::map<int, int> counted;
    for (int i = 0; i < std::min(report.id_size(), report.num_size()); ++i) {
        if (report.num(i) != 0) counted[report.id(i)] += report.num(i);
    }
    return counted;
}

/// Acknowledges a battle's counts. The client adds them to its own view each time it sees the reply. An
/// online battle's counts are those of the server's replay, which its settlement has booked; an offline
/// battle counts nothing. So a report only books anything where reports are trusted.
template <class Report, rules::GoalFamily kFamily, opclient_t kReply>
void AddBattleCounts(const Request& request) {
    Services& services = request.services;
    const auto report = request.Read<Report>();
    if (report.id_size() != report.num_size() ||
        std::ranges::any_of(report.num(), [](int num) { return num < 0; })) {
        throw Refusal("Server_counts_not_taken");
    }
    // The battle's rewards may raise the level, which opens tasks. The client books rewards first when both
    // replies reach it in one frame, so they always come first here.
    const auto retry = [&services, session = request.session, frame = request.frame] {
        services.Dispatch(session, frame);
    };
    if (services.relay.PostponeUntilSettled(request.guid, retry)) return;

    if (services.settings.battle.trust_reports) {
        Player player = services.players.Load(request.guid);
        for (int i = 0; i < report.id_size(); ++i) {
            rules::AddProgress(player.record, kFamily, report.id(i), report.num(i), /*battle_only=*/true);
        }
        services.players.Save(player);
    } else {
        // The client books its counts when they are acknowledged, and this battle books none.
        if (services.relay.PaysNobody(request.guid)) throw Refusal(kBattleNotChecked);
        const protocol::referee::seat_goals* replayed = services.relay.ReplayedGoals(request.guid);
        const std::map<int, int> claimed = Counted(report);
        if (claimed != (replayed ? Counted(CountsOf<kFamily>(*replayed)) : std::map<int, int>{})) {
            engine::Log::Warning("server: player {} reported other battle counts than its replay, which hold",
                                 request.guid);
        }
    }
    request.Reply(kReply);
}

void ClaimAchievement(const Request& request) {
    const int id = request.Read<pb::cmsg_achieve>().id();
    Player player = request.services.players.Load(request.guid);
    if (rules::Contains(player.record.achieve_reward(), id)) throw Refusal("Server_claimed");
    const game::t_achievement* row = game::Config::get_t_achievement(id);
    if (!row || rules::AchievementProgress(player.record, player.roles, id) < row->target_num) {
        throw Refusal("Server_not_earned");
    }
    rules::ClaimAchievement(player.record, id);
    player.record.add_achieve_time(request.services.now());
    request.services.players.Save(player);
    request.Reply(SMSG_ACHIEVE);
}

/// The day's first share unlocks the share chest.
void NoteShare(const Request& request) {
    Player player = request.services.players.Load(request.guid);
    if (player.record.fenxiang_state() == 0) {
        player.record.set_fenxiang_state(1);
        rules::AddProgressOfType(player.record, rules::kProgressShare, 1);
        request.services.players.Save(player);
    }
    request.Reply(SMSG_FENXIANG);
}

}  // namespace

Routes ProgressRoutes() {
    using enum rules::GoalFamily;
    return {
        {CMSG_BATTLE_ACHIEVE, {AddBattleCounts<pb::cmsg_battle_achieve, kAchievement, SMSG_BATTLE_ACHIEVE>}},
        {CMSG_BATTLE_TASK, {AddBattleCounts<pb::cmsg_battle_task, kTask, SMSG_BATTLE_TASK>}},
        {CMSG_BATTLE_DAILY, {AddBattleCounts<pb::cmsg_battle_daily, kDaily, SMSG_BATTLE_DAILY>}},
        {CMSG_ACHIEVE, {ClaimAchievement}},
        {CMSG_FENXIANG, {NoteShare}},
    };
}

}  // namespace localserver
