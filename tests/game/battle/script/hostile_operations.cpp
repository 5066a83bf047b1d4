/*
 * Fills a battle's reply with random operations, some nearly right and some absurd, four for each
 * frame. The Fuzzer draws the sender, the opcode and the numbers from one generator, so a seed
 * gives the same operations again as long as the order of draws and the skill table stay the same.
 */
#include "tests/game/battle/script/hostile_operations.h"

#include <climits>
#include <random>

#include "game/battle/battle_constants.h"
#include "game/data/tables/config.h"
#include "tests/game/battle/script/scripted_battle.h"

namespace test {
namespace {

using namespace game;
using enum e_battle_msg;
using protocol::game::msg_battle_op;

class Fuzzer {
public:
    explicit Fuzzer(int seed) : dice_(seed) {}

    msg_battle_op Next() {
        const std::uint64_t guid =
            Pick<std::uint64_t>({0, 1, 2, 3, 91, 1002, 1103, 1000001, 1000002, 1000003, 1000004, UINT64_MAX});
        if (OneIn(30)) return Join(guid);
        // Half of these are 103, whose first number is a skill; the rest share the other opcodes.
        // The values -1 and INT_MAX reach the message unchanged, since MakeOp casts the code back
        // to int.
        const int code =
            OneIn(2) ? 103 : Pick({1, 2, 4, -1, 100, 100, 101, 102, 104, 105, 106, 107, 108, INT_MAX});
        // A braced list is evaluated from left to right, which keeps the draws in a fixed order.
        std::vector<int> ints = {code == 103 ? Skill() : Number(), Place(), Place(), Number(), Number()};
        // Cuts the five numbers down to between none and four, so that readers meet operations
        // that end too early.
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
        // Needs Config::t_skills to be loaded, as an empty table would mean a remainder by zero.
        return OneIn(10) ? Number()
                         : (Config::t_skills.begin() +
                            static_cast<std::ptrdiff_t>(dice_() % Config::t_skills.size()))
                               ->first;
    }
    std::string Name() { return Pick<std::string>({"{}", "", "[-][ff0000", "a\nb", std::string(2000, 'W')}); }

    msg_battle_op Join(std::uint64_t guid) {
        constexpr int kBonuses = 30;
        std::vector<int> ints = {Number(), Pick({1001, 1008, 9101, 7}), OneIn(2) ? 1 : Number()};
        while (ints.size() < 10) ints.push_back(Number());
        // The count of the groups of four that follow. One time in eight it is a random number
        // while 30 groups are still added, so the count and the data disagree.
        ints.push_back(OneIn(8) ? Number() : kBonuses);
        for (int i = 0; i < kBonuses; ++i) {
            const int type = Pick({1, 1, 2});
            const int target = type == 2 ? Skill() : OneIn(10) ? Number() : static_cast<int>(dice_() % 100);
            ints.insert(ints.end(), {type, target, static_cast<int>(dice_() % 8), Number()});
        }
        // Likewise a count, normally 3, before three values.
        ints.insert(ints.end(), {OneIn(8) ? Number() : 3, 101, Number(), Number()});
        msg_battle_op op = MakeOp(MSG_BATTLE_IN, guid, ints);
        if (!OneIn(10)) op.add_param_strings(Name());
        return op;
    }

    std::mt19937 dice_;
};

}  // namespace

void AddHostileOperations(protocol::game::smsg_battle_link& reply, int seed, int frames) {
    constexpr int kOperationsPerFrame = 4;
    Fuzzer fuzzer(seed);
    reply.set_zhen(frames);
    for (int frame = 0; frame < frames; ++frame) {
        // Stamps the stored copy with its frame. Frames rise from 0 to `frames` - 1, so the
        // operations lie in order and before the reply's own zhen.
        for (int i = 0; i < kOperationsPerFrame; ++i) (*reply.add_ops() = fuzzer.Next()).set_zhen(frame);
    }
}

}  // namespace test
