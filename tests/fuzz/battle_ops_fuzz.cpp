// A battle on the shipped tables and map, played from the server's link reply as a latecomer and the referee
// play it: three players whose clients send any of the player's inputs, for their own units, with up to five
// numbers of any value, as the relay passes them on; their leaving and coming back; and, when the input asks
// for it, a start from a snapshot of the world that a peer uploaded, in any shape.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/battle/battle_players.h"
#include "game/battle/battle_start.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/battle_state.pb.h"
#include "game/net/proto/codec.h"
#include "tests/fuzz/battle/online_battle.h"
#include "tests/game/battle/script/scripted_battle.h"

namespace {

using namespace game;
using enum e_battle_msg;

constexpr int kPlayers = 3;
/// What the relay lets a player's operation carry.
constexpr int kMostNumbers = 5;
/// Enough for a few rounds of throws, skills and deaths; the rest of a battle is more of the same.
constexpr int kMostFrames = 1500;
/// Played after the last operation, for what it set going to land.
constexpr int kAfterwards = 100;
/// Between two operations, up to a third of a second.
constexpr int kMostFramesBetween = 16;
/// `smsg_battle_link::is_state`.
constexpr int kByReplay = 1;
constexpr int kFromSnapshot = 2;

/// The input, a byte at a time; zeros once it runs out.
class Script {
public:
    explicit Script(std::span<const std::uint8_t> input) : input_(input) {}
    bool done() const { return at_ >= input_.size(); }
    std::uint8_t Byte() { return at_ < input_.size() ? input_[at_++] : 0; }
    std::size_t Length() {
        const std::size_t low = Byte();
        return low | std::size_t{Byte()} << 8;
    }
    std::int32_t Number() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) value |= std::uint32_t{Byte()} << shift;
        return static_cast<std::int32_t>(value);
    }
    std::string_view Bytes(std::size_t count) {
        const auto bytes = input_.subspan(at_, std::min(count, input_.size() - at_));
        at_ += bytes.size();
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

private:
    std::span<const std::uint8_t> input_;
    std::size_t at_ = 0;
};

std::uint64_t Guid(int seat) { return test::kFirstHuman + static_cast<std::uint64_t>(seat); }

/// Each player in a camp of his own, with one of the shipped roles.
protocol::game::msg_battle_op Join(int seat) { return test::MakeJoin(Guid(seat), seat, 1008 - seat); }

/// The next operation of the input, in one of the forms that the relay writes into the log.
protocol::game::msg_battle_op NextOperation(Script& script) {
    // The player's inputs, then the relay's word that a player left, and his join when he is back.
    constexpr int kInputs = static_cast<int>(MSG_BATTLE_INSIDE_MSG) - static_cast<int>(MSG_BATTLE_MOVE) + 1;
    constexpr int kLeaves = kInputs;
    constexpr int kReturns = kInputs + 1;
    const int kind = script.Byte() % (kReturns + 1);
    const int seat = script.Byte() % kPlayers;
    if (kind == kLeaves) return test::MakeOp(MSG_BATTLE_OUT, Guid(seat));
    if (kind == kReturns) return Join(seat);
    std::vector<int> numbers(script.Byte() % (kMostNumbers + 1));
    for (int& number : numbers) number = script.Number();
    return test::MakeOp(static_cast<e_battle_msg>(static_cast<int>(MSG_BATTLE_MOVE) + kind), Guid(seat),
                        numbers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::PrepareOnlineBattle();

    Script script({data, size});
    protocol::game::smsg_battle_link reply;
    reply.set_battle_guid(7);
    reply.set_team_num(6);
    reply.set_member_num(1);
    reply.set_seed(script.Number());
    reply.set_seed_add(script.Number());
    const bool from_snapshot = script.Byte() % 2;
    if (from_snapshot) {
        try {
            Decode(script.Bytes(script.Length()), *reply.mutable_state());
        } catch (const DecodeError&) {
            return 0;
        }
        reply.set_is_state(kFromSnapshot);
    } else {
        reply.set_is_state(kByReplay);
        reply.mutable_state()->set_zhen(0);
        for (int seat = 0; seat < kPlayers; ++seat) *reply.add_ops() = Join(seat);
    }
    // The server says how far to play, which is not what is fuzzed here.
    const std::int64_t first = reply.state().zhen();
    if (first < 0 || first > INT32_MAX - kMostFrames - kAfterwards) return 0;

    int frame = 0;
    while (!script.done() && frame < kMostFrames) {
        frame += script.Byte() % kMostFramesBetween;
        protocol::game::msg_battle_op& op = *reply.add_ops() = NextOperation(script);
        op.set_zhen(static_cast<int>(first) + frame);
    }
    reply.set_zhen(static_cast<int>(first) + frame + kAfterwards);
    // A snapshot too far into a battle for any server to send is refused, and nothing is played.
    if (!StartLinkedWorld(reply)) return 0;
    while (BattlePlayers::jiasu) BattlePlayers::Update();
    return 0;
}
