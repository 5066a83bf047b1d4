#include <climits>
#include <random>

#include "game/battle/battle_state.h"
#include "game/data/tables/config.h"
#include "game/data/tables/dbc.h"
#include "tests/game/battle/field_test.h"
#include "tests/game/battle/script/scripted_battle.h"
#include "tests/game/data/memory_tables.h"

namespace test {
namespace {

using enum e_battle_msg;
using BadInput = FieldTest;

/// Operations that are wrong in every way, and near enough to right to get deep into the rules.
class Fuzzer {
public:
    explicit Fuzzer(int seed) : dice_(seed) {}

    Arena::Op Next() {
        const std::uint64_t guid =
            Pick<std::uint64_t>({0, 1, 2, 3, 91, 1002, 1103, 1000001, 1000002, 1000003, 1000004, UINT64_MAX});
        if (OneIn(30)) return Join(guid);
        const int code =
            OneIn(2) ? 103 : Pick({1, 2, 4, -1, 100, 100, 101, 102, 104, 105, 106, 107, 108, INT_MAX});
        std::vector<int> ints = {code == 103 ? Skill() : Number(), Place(), Place(), Number(), Number()};
        if (OneIn(10)) ints.resize(dice_() % 5);
        return MakeOp(static_cast<e_battle_msg>(code), guid, ints);
    }

private:
    bool OneIn(unsigned times) { return dice_() % times == 0; }
    template <typename T>
    T Pick(std::initializer_list<T> values) {
        return values.begin()[dice_() % values.size()];
    }
    int Number() {
        if (OneIn(4))
            return Pick({INT_MIN, INT_MAX, -1, 0, 1, -100, -1000, 100, 1000000, static_cast<int>(dice_())});
        return static_cast<int>(dice_() % (OneIn(2) ? 16 : 400));
    }
    int Place() { return OneIn(4) ? Number() : static_cast<int>(dice_() % kMapSize); }
    int Skill() {
        return OneIn(10) ? Number() : (Config::t_skills.begin() + dice_() % Config::t_skills.size())->first;
    }

    Arena::Op Join(std::uint64_t guid) {
        constexpr int kBonuses = 30;
        std::vector<int> ints = {Number(), Pick({1001, 1008, 9101, 7}), OneIn(2) ? 1 : Number()};
        while (ints.size() < 10) ints.push_back(Number());
        ints.push_back(OneIn(8) ? Number() : kBonuses);
        for (int i = 0; i < kBonuses; ++i) {
            const int type = Pick({1, 1, 2});
            const int target = type == 2 ? Skill() : OneIn(10) ? Number() : static_cast<int>(dice_() % 100);
            ints.insert(ints.end(), {type, target, static_cast<int>(dice_() % 8), Number()});
        }
        ints.insert(ints.end(), {OneIn(8) ? Number() : 3, 101, Number(), Number()});
        Arena::Op op = MakeOp(MSG_BATTLE_IN, guid, ints);
        if (!OneIn(10)) op.add_param_strings("{}");
        return op;
    }

    std::mt19937 dice_;
};

TEST_F(BadInput, EveryClientSurvivesAnyOperationsAlike) {
    for (int seed = 1; seed <= 6; ++seed) {
        auto reply = PlayScriptedBattle({.seed = seed, .type = seed % 2, .frames = 0});
        Fuzzer fuzzer(seed);
        reply.set_zhen(3000);
        for (int frame = 0; frame < reply.zhen(); ++frame) {
            for (int i = 0; i < 4; ++i) (*reply.add_ops() = fuzzer.Next()).set_zhen(frame);
        }
        Arena::settings.local_guid = "55";
        CatchUp(reply);
        const auto digest = StateDigest();

        // Live this time, as one of the players.
        Arena::settings.local_guid = kMe;
        reply.set_zhen(0);
        CatchUp(reply);
        Play(3000);
        EXPECT_EQ(StateDigest(), digest) << "seed " << seed;
    }
}

TEST_F(BadInput, MalformedOperationsChangeNothingAndDrawNothing) {
    AddPlayer(kMe);
    AddPenguin(1002);
    Arena::Op nameless = MakeJoin(7, 0), cut_short = nameless, overcounted = nameless;
    nameless.clear_param_strings();
    cut_short.mutable_param_ints()->RemoveLast();
    overcounted.set_param_ints(10, INT_MAX);

    const auto digest = StateDigest();
    RigDraws({});
    for (Arena::Op op :
         {nameless, cut_short, overcounted, MakeOp(MSG_BATTLE_MOVE, kFirstHuman),
          MakeOp(MSG_BATTLE_RELEASE, kFirstHuman, {skill_ids::kThrow, 0, 0}),
          MakeOp(MSG_BATTLE_RELEASE, kFirstHuman, {5, 0, 0, 0}), MakeOp(MSG_BATTLE_MOVE, 404, {0}),
          MakeOp(MSG_BATTLE_OUT, 1002), MakeOp(MSG_BATTLE_PRERELEASE, 1002, {1})}) {
        op.set_zhen(Arena::zhen);
        Arena::AddOperation(op);
    }
    Arena::do_operation();
    EXPECT_EQ(BattleOperation::rand_index, 0);
    EXPECT_EQ(StateDigest(), digest);

    const BattleAnimalPlayer& neighbour = AddPlayer("2");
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
