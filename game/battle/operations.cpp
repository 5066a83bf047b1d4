// The queue of relayed operations and their handlers. Any peer may send anything: a handler tests all that it
// needs before it changes or draws anything, so every client discards the same operations.

#include <fmt/compile.h>

#include <google/protobuf/arena.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/battle/battle_players.h"
#include "game/battle/join_reader.h"
#include "game/net/proto/battle_msg.h"
#include "game/net/proto/battle_op.pb.h"

namespace game {
namespace {

using Op = BattlePlayers::Op;

/// The robot level of a player who has left.
constexpr int kStandInLevel = 2;

/// Where the queued operations live. A rejoining client queues a whole battle's at once: copying them here
/// costs a fraction of copying each to the heap, and they are freed together when the queue has run empty.
google::protobuf::Arena queued;

/// What the handlers read of a queued operation. Most have a few integers, kept here; the rest are in the
/// arena. Only a join, which the handlers read whole, keeps a copy of the message there.
struct Queued {
    static constexpr int kNear = 6;

    int zhen = 0;
    int opcode = 0;
    std::uint64_t guid = 0;
    int count = 0;
    std::array<int, kNear> near{};
    const int* far = nullptr;
    const Op* join = nullptr;

    std::span<const int> ints() const {
        return {count <= kNear ? near.data() : far, static_cast<std::size_t>(count)};
    }
};

/// In order of arrival, which is the server's order of frames.
std::deque<Queued> pending;

/// How many calls to play a frame's operations are under way: the arena waits until none is.
int playing = 0;

/// Frees the queued operations once the queue is empty and no handler may still read one.
void FreeIfDone() {
    if (pending.empty() && playing == 0) queued.Reset();
}

Queued Queue(const Op& op) {
    Queued entry{.zhen = op.zhen(), .opcode = op.opcode(), .guid = op.guid(), .count = op.param_ints_size()};
    const auto& ints = op.param_ints();
    if (entry.count <= Queued::kNear) {
        std::ranges::copy(ints, entry.near.begin());
    } else {
        int* far = google::protobuf::Arena::CreateArray<int>(&queued, ints.size());
        std::ranges::copy(ints, far);
        entry.far = far;
    }
    if (op.opcode() == static_cast<int>(e_battle_msg::MSG_BATTLE_IN)) {
        Op* join = google::protobuf::Arena::CreateMessage<Op>(&queued);
        join->CopyFrom(op);
        entry.join = join;
    }
    return entry;
}

/// Takes the oldest off the queue. What it points to in the arena stays valid until the queue is next found empty
/// after playing a frame.
Queued RemoveOperation() {
    const Queued op = pending.front();
    pending.pop_front();
    return op;
}

/// The operation's unit, if it exists and the operation has that many integers.
BattleAnimal* UnitOf(const Queued& op, std::size_t parameters) {
    return op.ints().size() < parameters ? nullptr : BattlePlayers::FindUnitByNumber(op.guid);
}

BattleAnimalPlayer* PlayerOf(const Queued& op, std::size_t parameters) {
    BattleAnimal* unit = UnitOf(op, parameters);
    return unit ? unit->as_player() : nullptr;
}

void In(const Queued& op) {
    std::optional<battle_player> record = ReadJoin(*op.join);
    if (!record) return engine::Log::Warning("discarded a malformed join of {}", op.guid);
    BattlePlayers::init_player(*record);
    BattlePlayers::addplayer(std::move(*record), true);
    BattlePlayers::change_player_list();
}

void Out(const Queued& op) {
    BattleAnimalPlayer* unit = PlayerOf(op, 0);
    if (!unit) return;
    unit->player.is_ai = kStandInLevel;
    BattlePlayers::PreRelease1(*unit, 0);
    BattlePlayers::InitAIBaseInfo(unit->player);
}

void BattleState(const Queued&) { BattlePlayers::host().send_state(); }

void BattleCode(const Queued&) { BattlePlayers::host().send_code(); }

void Move(const Queued& op) {
    if (BattleAnimal* unit = UnitOf(op, 1)) BattlePlayers::Move1(*unit, op.ints()[0]);
}

void Stop(const Queued& op) {
    if (BattleAnimal* unit = UnitOf(op, 1)) BattlePlayers::Stop1(*unit, op.ints()[0]);
}

void PreRelease(const Queued& op) {
    if (BattleAnimalPlayer* unit = PlayerOf(op, 1)) BattlePlayers::PreRelease1(*unit, op.ints()[0]);
}

void Release(const Queued& op) {
    const std::span<const int> ints = op.ints();
    if (BattleAnimal* unit = UnitOf(op, 4))
        BattlePlayers::Release1(*unit, ints[0], ints[1], ints[2], ints[3]);
}

void Talent(const Queued& op) {
    if (BattleAnimalPlayer* unit = PlayerOf(op, 1)) BattlePlayers::Talent1(*unit, op.ints()[0]);
}

void Attackr(const Queued& op) {
    if (BattleAnimal* unit = UnitOf(op, 1)) BattlePlayers::Attackr1(*unit, op.ints()[0]);
}

void BattleInsideMsg(const Queued& op) {
    if (BattleAnimal* unit = UnitOf(op, 1)) BattlePlayers::BattleInsideMsg1(unit->animal.guid, op.ints()[0]);
}

/// Every operation played is logged, thousands a second while catching up: the line of each named code is
/// laid out once.
void LogPlayed(int opcode) {
    constexpr int kLastNamed = static_cast<int>(e_battle_msg::MSG_BATTLE_INSIDE_MSG);
    static const std::vector<std::string> named = [] {
        std::vector<std::string> lines(kLastNamed + 1);
        for (int code = 0; code <= kLastNamed; ++code) {
            const std::string_view name = KnownBattleMsgName(static_cast<e_battle_msg>(code));
            if (!name.empty()) lines[code] = fmt::format("op: {} => {}", code, name);
        }
        return lines;
    }();
    if (opcode >= 0 && opcode <= kLastNamed && !named[opcode].empty()) {
        return engine::Log::Write(engine::LogLevel::kInfo, named[opcode]);
    }
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), FMT_COMPILE("op: {} => {}"), opcode, opcode);
    engine::Log::Write(engine::LogLevel::kInfo, {line.data(), line.size()});
}

void Dispatch(const Queued& op) {
    using enum e_battle_msg;
    const auto code = static_cast<e_battle_msg>(op.opcode);
    LogPlayed(op.opcode);

    // clang-format off
    switch (code) {
        case MSG_BATTLE_IN:         return In(op);
        case MSG_BATTLE_OUT:        return Out(op);
        case MSG_BATTLE_STATE:      return BattleState(op);
        case MSG_BATTLE_CODE:       return BattleCode(op);
        case MSG_BATTLE_MOVE:       return Move(op);
        case MSG_BATTLE_STOP:       return Stop(op);
        case MSG_BATTLE_PRERELEASE: return PreRelease(op);
        case MSG_BATTLE_RELEASE:    return Release(op);
        case MSG_BATTLE_TALENT:     return Talent(op);
        case MSG_BATTLE_ATTACKR:    return Attackr(op);
        case MSG_BATTLE_INSIDE_MSG: return BattleInsideMsg(op);
        default:                    return;
    }
    // clang-format on
}

}  // namespace

void BattlePlayers::AddOperation(const Op& msg) {
    if (!start) return;
    pending.push_back(Queue(msg));
}

void BattlePlayers::ClearOperations() {
    pending.clear();
    FreeIfDone();
}

void BattlePlayers::do_operation() {
    struct Playing {
        Playing() { ++playing; }
        ~Playing() {
            --playing;
            FreeIfDone();
        }
        Playing(const Playing&) = delete;
        Playing& operator=(const Playing&) = delete;
    } const during;
    while (!pending.empty() && pending.front().zhen <= zhen) {
        // A handler may clear the queue: the operation is off it first.
        const Queued op = RemoveOperation();
        if (op.zhen == zhen) {
            Dispatch(op);
        } else {
            // Left in place, it would hold up every later operation for good.
            engine::Log::Warning("dropped operation {} of the past frame {} at {}", op.opcode, op.zhen, zhen);
        }
    }
}

}  // namespace game
