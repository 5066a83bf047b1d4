/*
 * Holds battles to their checksums: the same plan must give the same codes live, by replay, after
 * another battle and from a snapshot. PlayScriptedBattle returns a log of operations while the
 * connected host collects checksums by frame. TraceOfLatecomer feeds such a log to a freshly reset
 * world, and ExpectAgreement compares the traces. The world is static, so who is connected and
 * what was reset last matter.
 */
#include <fstream>
#include <set>

#include "engine/core/launch_resets.h"
#include "game/battle/battle_state.h"
#include "game/units/battle_player_ai.h"
#include "tests/game/battle/field_test.h"
#include "tests/game/battle/script/scripted_battle.h"

namespace test {
namespace {

using Trace = std::map<int, int>;

constexpr BattlePlan kSingleBattle{};
constexpr BattlePlan kTeamBattle{
    .seed = 2147480000, .type = battle_kind::kTeam, .team_num = 2, .member_num = 3, .humans = 4};

/// Hears only the requests for checksums and snapshots.
struct Uploads : WorldHost {
    void send_code() override { checksums[Arena::zhen] = StateChecksum(); }
    void send_state() override { snapshots.push_back(TakeSnapshot()); }

    Trace checksums;
    std::vector<protocol::game::msg_battle_state> snapshots;
};

class Determinism : public FieldTest {
protected:
    /// After a change of the rules that is meant, run once with GLIMMOCK_RECORD_TRACES=1 to rewrite the
    /// files.
    static void ExpectCommittedTrace(const std::string& name, const Trace& trace) {
        const std::string path = FixturePath("game/battle/fixture/" + name + ".trace");
        if (std::getenv("GLIMMOCK_RECORD_TRACES")) {
            // Closed at the end of this block, so the file is complete before it is read back
            // below.
            std::ofstream file(path);
            for (const auto& [frame, code] : trace) file << frame << ' ' << code << '\n';
        }
        std::ifstream file(path);
        Trace committed;
        // Reading stops at the first pair that does not parse. A missing file leaves the map
        // empty, and the size check then fails.
        for (int frame = 0, code = 0; file >> frame >> code;) committed[frame] = code;
        ExpectAgreement(trace, committed);
    }

    static void ExpectAgreement(const Trace& trace, const Trace& reference) {
        ASSERT_THAT(trace, Not(IsEmpty()));
        ASSERT_EQ(trace.size(), reference.size());
        // Frames come in ascending order, so the failure names the first one that differs.
        for (const auto& [frame, code] : trace)
            ASSERT_EQ(code, reference.at(frame)) << "out of step by frame " << frame;
    }

    /// Another client, in a process that has played no battle: another local player, and nobody watching.
    Trace TraceOfLatecomer(const protocol::game::smsg_battle_link& reply) {
        engine::LaunchResets::RunAll();
        Uploads uploads;
        Arena::Connect(nullptr, nullptr, &uploads);
        Arena::settings = {.map_name = "field", .local_guid = "1000002", .is_online = true};
        CatchUp(reply);
        // The local uploads dies with this function, so the world must let go of its pointer
        // first.
        Arena::Connect(nullptr, nullptr, nullptr);
        return uploads.checksums;
    }
};

TEST_F(Determinism, AFullBattleGivesTheCommittedTraceLiveAndByReplay) {
    for (const auto& [name, plan] : {std::pair("single", kSingleBattle), std::pair("team", kTeamBattle)}) {
        SCOPED_TRACE(name);
        // The latecomer of the previous round left nobody connected and another local player, so
        // both are set again.
        Arena::Connect(&spy_, &spy_, &spy_);
        Arena::settings.local_guid = kMe;
        spy_ = {};
        const auto log = PlayScriptedBattle(plan);
        ExpectCommittedTrace(name, spy_.checksums);
        ExpectAgreement(TraceOfLatecomer(log), spy_.checksums);

        // The trace is worth as much as the battle is eventful.
        std::set<int> codes;
        for (const auto& op : log.ops()) codes.insert(op.opcode());
        EXPECT_THAT(codes, ElementsAre(0, 1, 2, 3, 100, 101, 102, 103, 104, 105, 106, 107, 108));
        EXPECT_THAT(spy_.Of("kill"), Contains(HasSubstr("kill 91 by")));
        EXPECT_THAT(spy_.Of("effect"), Contains(HasSubstr("skill_")));
        EXPECT_THAT(spy_.Of("melt"), Not(IsEmpty()));
    }
}

TEST_F(Determinism, NothingOfAnAbandonedBattleReachesTheNext) {
    PlayScriptedBattle({.seed = 99, .team_num = 12, .humans = 8, .frames = 2700});
    Arena::Op waiting = MakeJoin(kFirstHuman + 9, 0);
    // The first battle lasts 2700 frames, so this join is still queued when the next one starts.
    waiting.set_zhen(2800);
    Arena::AddOperation(waiting);
    spy_ = {};
    PlayScriptedBattle(kSingleBattle);
    ExpectCommittedTrace("single", spy_.checksums);
}

// The wire cannot carry everything (see docs/battle.md), so a resumed world is only held to its next half
// minute.
TEST_F(Determinism, AWorldResumedFromASnapshotCarriesOnInStep) {
    constexpr int kFrames = 600;
    Uploads live;
    Arena::Connect(nullptr, nullptr, &live);
    const auto log = PlayScriptedBattle(kSingleBattle);
    ASSERT_EQ(live.snapshots.size(), 9);

    for (const auto& snapshot : live.snapshots) {
        auto reply = log;
        reply.set_is_state(2);
        reply.set_zhen(snapshot.zhen() + kFrames);
        *reply.mutable_state() = snapshot;
        auto& ops = *reply.mutable_ops();
        // Operations of the snapshot's own frame are kept, as only earlier ones are erased. Some
        // operation must have exactly that frame, or find returns the end and the whole log is
        // erased.
        ops.erase(ops.begin(), std::ranges::find(ops, snapshot.zhen(), &Arena::Op::zhen));
        // The reference runs from the snapshot's frame up to, but not including, the reply's: for
        // a snapshot of frame 1200 that is 1200 to 1799.
        ExpectAgreement(TraceOfLatecomer(reply),
                        {live.checksums.find(snapshot.zhen()), live.checksums.lower_bound(reply.zhen())});
    }
}

}  // namespace
}  // namespace test
