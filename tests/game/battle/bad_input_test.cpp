/*
 * Feeds the battle world malformed and hostile operations, and the table loader rows it must
 * refuse. One test compares two runs of the same log through StateDigest; another queues broken
 * operations and expects neither the digest nor the draw count to move. The last loads one faulty
 * row at a time and expects a TableError naming the table.
 */
#include <climits>

#include "game/battle/battle_state.h"
#include "game/data/tables/config.h"
#include "game/data/tables/dbc.h"
#include "tests/game/battle/field_test.h"
#include "tests/game/battle/script/hostile_operations.h"
#include "tests/game/battle/script/scripted_battle.h"
#include "tests/game/data/memory_tables.h"

namespace test {
namespace {

using enum e_battle_msg;
using BadInput = FieldTest;

TEST_F(BadInput, EveryClientSurvivesAnyOperationsAlike) {
    for (int seed = 1; seed <= 6; ++seed) {
        auto reply = PlayScriptedBattle({.seed = seed, .type = seed % 2, .frames = 0});
        AddHostileOperations(reply, seed, 3000);
        Arena::settings.local_guid = "55";
        CatchUp(reply);
        const auto digest = StateDigest();

        // Live this time, as one of the players.
        Arena::settings.local_guid = kMe;
        // With the frame count cleared, the frames are left to Play, so the digest must depend
        // neither on the local player nor on how the frames were run.
        reply.set_zhen(0);
        CatchUp(reply);
        Play(3000);
        EXPECT_EQ(StateDigest(), digest) << "seed " << seed;
    }
}

TEST_F(BadInput, MalformedOperationsChangeNothingAndDrawNothing) {
    AddPlayer(kMe);
    AddPenguin(1002);
    // The copies are taken before the strings are cleared, so each variant has just one defect.
    Arena::Op nameless = MakeJoin(7, 0), cut_short = nameless, overcounted = nameless;
    nameless.clear_param_strings();
    cut_short.mutable_param_ints()->RemoveLast();
    overcounted.set_param_ints(10, INT_MAX);

    const auto digest = StateDigest();
    // Sets the draw index to 0, so that the check below counts the draws taken by these
    // operations.
    RigDraws({});
    for (Arena::Op op :
         {nameless, cut_short, overcounted, MakeOp(MSG_BATTLE_MOVE, kFirstHuman),
          MakeOp(MSG_BATTLE_RELEASE, kFirstHuman, {skill_ids::kThrow, 0, 0}),
          MakeOp(MSG_BATTLE_RELEASE, kFirstHuman, {5, 0, 0, 0}), MakeOp(MSG_BATTLE_MOVE, 404, {0}),
          MakeOp(MSG_BATTLE_OUT, 1002), MakeOp(MSG_BATTLE_PRERELEASE, 1002, {1})}) {
        op.set_zhen(Arena::zhen);
        Arena::AddOperation(op);
    }
    // Called directly, since playing a whole frame could change the digest by itself.
    Arena::do_operation();
    EXPECT_EQ(BattleOperation::rand_index, 0);
    EXPECT_EQ(StateDigest(), digest);

    const BattleAnimalPlayer& neighbour = AddPlayer("2");
    // Both players stand at the middle, so distance cannot be what spares the neighbour.
    Arena::Release1(*Arena::me, 500101, 0, 0, 0);
    Play(10);
    EXPECT_EQ(neighbour.player.hp, 1000) << "only a creature can peck";
}

TEST(BadTables, RowsThatWouldHangABattleAreRejected) {
    const std::tuple<const char*, int, MemoryTables::SparseRow> faults[] = {
        {"t_battle_exp", 10, {{0, "1"}, {3, "100,,0"}}},
        {"t_penguin", 16, {{0, "1001"}, {7, "100,-1"}}},
        {"t_boss_attr", 23, {{0, "91"}, {14, "100,,0"}}},
        {"t_skill_effect", 32, {{0, "5"}, {30, "5"}}}};
    const LogCapture quiet;
    for (const auto& [table, columns, row] : faults) {
        const MemoryTables tables = MemoryTables().Add(table, columns, {row});
        EXPECT_THAT([&] { tables.Load(); }, testing::ThrowsMessage<TableError>(HasSubstr(table)));
    }
}

}  // namespace
}  // namespace test
