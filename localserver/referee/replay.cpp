/*
 * Judges a battle by playing it again. ReplayBattle decodes the log as a link reply, starts the
 * world from it, plays frames until none is left, and then reads the result and the goal counts
 * out of the world. While it plays, the world reports its progress events to SeatTallies, which
 * hands each to the tally of the player who caused it. The tallies must be connected before the
 * world starts and stay so until the last frame is played.
 */
#include "localserver/referee/replay.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "game/battle/battle_players.h"
#include "game/battle/battle_result.h"
#include "game/battle/battle_start.h"
#include "game/battle/goal_tally.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/units/guid.h"

namespace localserver {
namespace {

namespace pb = protocol::game;
using game::BattleAnimalPlayer;
using game::GoalTally;

/// Every online battle is fought on this map.
constexpr const char* kArena = "vb_fight001";
/// `smsg_battle_link::is_state` of a replay of every operation from the empty world.
constexpr int kByReplay = 1;

/// Counts the goals of every player of the case, each by his own claims; robots count nothing.
class SeatTallies : public game::WorldProgress {
public:
    // The predicate refers to the claimed list inside the case rather than to a copy, so the case
    // must outlive the tallies. A guid listed twice keeps the claims of its first entry.
    explicit SeatTallies(const protocol::referee::battle_case& battle) {
        for (const auto& player : battle.players()) {
            const auto& claimed = player.claimed_achievements();
            tallies_.try_emplace(player.guid(), [&claimed](int id) {
                return std::ranges::find(claimed, id) != claimed.end();
            });
        }
    }

    void Init() override {
        for (auto& [guid, tally] : tallies_) tally.Init();
    }
    void AttackXueRen(BattleAnimalPlayer& thrower) override {
        if (GoalTally* tally = Of(thrower)) tally->AttackXueRen(thrower);
    }
    void BattleBuffer(BattleAnimalPlayer& bearer, int buff_id) override {
        if (GoalTally* tally = Of(bearer)) tally->BattleBuffer(bearer, buff_id);
    }
    void BattleRoleLevelCheck(BattleAnimalPlayer& unit) override {
        if (GoalTally* tally = Of(unit)) tally->BattleRoleLevelCheck(unit);
    }
    // The killer alone decides whose tally hears of it: a player's kill of a robot goes to his
    // tally, while a robot's kill of a player finds none and is dropped.
    void OnlyBattleKillRelation(BattleAnimalPlayer& killer, BattleAnimalPlayer& victim) override {
        if (GoalTally* tally = Of(killer)) tally->OnlyBattleKillRelation(killer, victim);
    }
    void OnlyBattleSkillRelationForMan(BattleAnimalPlayer& releaser, int skill_id,
                                       const std::map<std::string, int>& hits) override {
        if (GoalTally* tally = Of(releaser)) tally->OnlyBattleSkillRelationForMan(releaser, skill_id, hits);
    }
    void OnlyBattleSkillRelationForSkill(BattleAnimalPlayer& releaser, int skill_id, int other_skill_id,
                                         int count) override {
        if (GoalTally* tally = Of(releaser))
            tally->OnlyBattleSkillRelationForSkill(releaser, skill_id, other_skill_id, count);
    }

    /// Judges the whole battle for every player still on the field, and gives what each counted. A player
    /// whose unit has gone counts what he had.
    void Finish(protocol::referee::verdict& verdict) {
        for (auto& [guid, tally] : tallies_) {
            if (const auto* unit = FindPlayer(guid)) tally.OnlyBattleFinish(*unit);
            protocol::referee::seat_goals& goals = *verdict.add_goals();
            goals.set_guid(guid);
            Fill(tally.achievements, *goals.mutable_achievements());
            Fill(tally.tasks, *goals.mutable_tasks());
            Fill(tally.dailies, *goals.mutable_dailies());
        }
    }

private:
    // Null for a unit whose guid is not in the case, such as a robot, which is how the event
    // handlers drop its events.
    GoalTally* Of(const BattleAnimalPlayer& unit) {
        const auto found = tallies_.find(game::GuidNumber(unit.player.guid));
        return found == tallies_.end() ? nullptr : &found->second;
    }

    static const BattleAnimalPlayer* FindPlayer(std::uint64_t guid) {
        for (const auto& unit : game::BattlePlayers::players_list) {
            if (game::GuidNumber(unit->player.guid) == guid) return unit.get();
        }
        return nullptr;
    }

    // Writes two parallel lists, where each entry of num belongs to the id at the same place:
    // counts of 2 for goal 7 and 1 for goal 9 give ids 7, 9 and nums 2, 1.
    static void Fill(const GoalTally::Counts& counts, auto& report) {
        report.mutable_id();
        for (const auto& [id, count] : counts) {
            report.add_id(id);
            report.add_num(count);
        }
    }

    std::map<std::uint64_t, GoalTally> tallies_;
};

}  // namespace

protocol::referee::verdict ReplayBattle(const protocol::referee::battle_case& battle) {
    using game::BattlePlayers;
    auto from_the_start = game::Decode<pb::smsg_battle_link>(battle.log());
    from_the_start.mutable_state();
    // A log without operations comes marked as a fresh start, 0; setting 1 has every log, even
    // that one, taken as a replay.
    from_the_start.set_is_state(kByReplay);
    SeatTallies tallies(battle);
    /// The world hears of nothing once the tallies are gone.
    struct Counting {
        explicit Counting(SeatTallies& tallies) {
            BattlePlayers::Connect(nullptr, &tallies, nullptr);
            BattlePlayers::settings = {.map_name = kArena, .is_online = true, .counts_everyone = true};
        }
        // Runs on a throw as well as on return, and before the tallies die, since `counting` is
        // declared after them; the world would otherwise keep a pointer to a dead object.
        ~Counting() {
            BattlePlayers::settings.counts_everyone = false;
            BattlePlayers::Connect(nullptr, nullptr, nullptr);
        }
        // A copy's destructor would disconnect the world while the original still counts.
        Counting(const Counting&) = delete;
        Counting& operator=(const Counting&) = delete;
    } counting(tallies);
    if (!game::StartLinkedWorld(from_the_start)) throw std::runtime_error("the arena's map does not load");
    // Every frame that the relay released, as the clients played them.
    while (BattlePlayers::Play()) continue;
    protocol::referee::verdict verdict;
    *verdict.mutable_result() = game::BuildResultReport();
    tallies.Finish(verdict);
    return verdict;
}

}  // namespace localserver
