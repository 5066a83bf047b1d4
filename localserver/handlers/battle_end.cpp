#include "engine/core/log.h"
#include "game/data/rules/battle_rewards.h"
#include "game/data/rules/bonuses.h"
#include "game/data/rules/progress.h"
#include "game/data/tables/match_tables.h"
#include "game/net/proto/battle_entry.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;
namespace rules = game::rules;
using game::MatchTables;

/// What a refused report costs the player: the battle's rewards, and nothing that was earned before it.
constexpr char kNotCounted[] = "Server_battle_not_counted";

/// Fills in the gold, experience and cup that the client's end screens have shown.
void FillRewards(auto& end, const Player& player, int personal_rank, int cup_change, bool online,
                 std::uint64_t now) {
    const kez::player_t& record = player.record;
    const std::vector<int> attrs = rules::PermanentOutAttrs(record, player.roles);
    const auto attr = [&](int id) { return attrs[id] + rules::CardBonus(record, id, now); };
    const rules::BattleReward reward = rules::ComputeBattleReward({.personal_rank = personal_rank,
                                                                   .online = online,
                                                                   .level = record.level(),
                                                                   .box_zd_num = record.box_zd_num(),
                                                                   .extra_gold = attr(game::kAttrBattleGold),
                                                                   .gold_cap = attr(game::kAttrBattleGoldCap),
                                                                   .battle_gold = record.battle_gold()});
    end.set_gold(reward.gold);
    end.set_exp(reward.exp);
    end.set_cup(std::max(0, record.cup() + cup_change));
}

/// The place by own score. Ties go by the text of the guid, which is the order of the client's player list.
int PersonalRank(const kez::battle_result_t& result, int entry) {
    const auto key = [&](int i) {
        return std::pair(-std::int64_t{result.scores(i)}, std::to_string(result.player_guids(i)));
    };
    int rank = 1;
    for (int other = 0; other < result.player_guids_size(); ++other) rank += key(other) < key(entry);
    return rank;
}

kez::battle_his_t HistoryEntry(Services& services, const Battle& battle, const Seat& seat, int entry) {
    const kez::battle_result_t& result = *battle.result();
    kez::battle_his_t history;
    history.set_guid(services.database.NewGuid());
    history.set_player_guid(seat.card.guid());
    history.set_battle_guid(battle.guid());
    history.set_role_id(seat.card.role_id());
    history.set_type(static_cast<int>(battle.type()));
    history.set_rank(entry / battle.camp_size() + 1);  // The report lists whole camps, best first.
    history.set_sha(result.shas(entry));
    history.set_lsha(result.lshas(entry));
    history.set_die(result.dies(entry));
    history.set_score(result.scores(entry));
    history.set_achieve(result.achieves(entry));
    history.set_time(services.now());
    return history;
}

/// Books what the replay counted towards the player's goals, after the rewards, which may have raised the
/// level and so opened tasks, as on the client.
void BookGoals(kez::player_t& record, const protocol::referee::seat_goals& goals) {
    using enum rules::GoalFamily;
    const auto book = [&record](rules::GoalFamily family, const auto& counts) {
        for (int i = 0; i < std::min(counts.id_size(), counts.num_size()); ++i) {
            if (counts.num(i) > 0) rules::AddProgress(record, family, counts.id(i), counts.num(i), true);
        }
    };
    book(kAchievement, goals.achievements());
    book(kTask, goals.tasks());
    book(kDaily, goals.dailies());
}

/// The bests, as the client keeps them from the same record, the bonus wins and the history.
void KeepRecords(Player& player, const kez::battle_his_t& battle) {
    kez::player_t& record = player.record;
    rules::KeepBests(record, battle);
    record.set_daily_zd_num(record.box_zd_num());
    player.history.insert(player.history.begin(), battle);
    if (player.history.size() > rules::kRecentBattles) player.history.pop_back();
}

void PushTeamResult(Services& services, const Battle& battle, std::uint64_t guid) {
    pb::smsg_match_battle_result message;
    *message.mutable_battle_result() = *battle.result();
    message.mutable_battle_result()->set_guid(battle.guid());
    message.set_team_type(kFreeTeam);
    services.Push(guid, SMSG_MATCH_BATTLE_RESULT, message);
}

/// An offline battle has no log here, so its report is held only to what the mode allows: its seats, and its
/// length, which a pause only adds to.
void EndOfflineBattle(const Request& request) {
    Services& services = request.services;
    const int rank = request.Read<pb::cmsg_offline_battle_end>().rank();
    Player player = services.players.Load(request.guid);
    const std::uint64_t soonest = player.record.offline_battle_time();
    // The tutorial's battle ends only after its lessons, whose end the server hears of first.
    const bool in_lessons = player.record.is_guide() == 1;
    if (rank < 1 || rank > MatchTables::kOfflineSeats || soonest == 0 || in_lessons)
        throw Refusal(kNotCounted);
    if (services.now() < soonest) {
        engine::Log::Warning(
            "server: player {} reports an offline battle {} s before it can be over, too soon to have played "
            "it",
            request.guid, (soonest - services.now() + 999) / 1000);
        throw Refusal(kNotCounted);
    }
    player.record.clear_offline_battle_time();

    const bool ranked = player.record.level() <= rules::kLastBeginnerLevel;
    const int cup_change = ranked ? rules::CupChange(player.record.cup(), {.rank = rank}) : 0;
    pb::smsg_offline_battle_end end;
    FillRewards(end, player, rank, cup_change, /*online=*/false, services.now());
    rules::BookBattleEnd(player.record, end);
    services.players.Save(player);
    request.Reply(SMSG_OFFLINE_BATTLE_END, end);
    services.PushBalances(player.record);
}

}  // namespace

void SettleBattle(Services& services, const Battle& battle, const Seat& seat) {
    const std::uint64_t guid = seat.card.guid();
    const auto& guids = battle.result()->player_guids();
    const auto found = std::find(guids.begin(), guids.end(), guid);
    if (found == guids.end()) return;  // The seat was never taken.
    const int entry = static_cast<int>(found - guids.begin());
    const bool team_battle = battle.type() == BattleType::kTeam;

    Player player = services.players.Load(guid);
    const kez::battle_his_t history = HistoryEntry(services, battle, seat, entry);
    const int cup_change = rules::CupChange(seat.card.cup(), {team_battle, history.rank(), history.score()});
    const int personal_rank = team_battle ? PersonalRank(*battle.result(), entry) : history.rank();
    pb::smsg_battle_end end;
    *end.mutable_battle_his() = history;
    FillRewards(end, player, personal_rank, cup_change, /*online=*/true, services.now());
    rules::BookBattleEnd(player.record, end);
    if (seat.goals) BookGoals(player.record, *seat.goals);
    KeepRecords(player, history);
    services.players.Save(player);

    if (team_battle) PushTeamResult(services, battle, guid);
    services.Push(guid, SMSG_BATTLE_END, end);
    services.PushBalances(player.record);
}

void RefuseUnpaidBattle(Services& services, const Seat& seat) {
    services.PushRefusal(seat.card.guid(), Refusal(kBattleNotChecked));
}

Routes BattleEndRoutes() { return {{CMSG_OFFLINE_BATTLE_END, {EndOfflineBattle}}}; }

}  // namespace localserver
