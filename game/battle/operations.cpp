// The queue of relayed operations and their handlers. Any peer may send anything: a handler tests all that it
// needs before it changes or draws anything, so every client discards the same operations.

#include <fmt/compile.h>

#include <google/protobuf/arena.h>

#include <algorithm>
#include <array>
#include <cstdint>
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

/// What the handlers read of a queued operation. Most have a few integers, kept here; one with more, and a
/// join, which its handler reads whole, keeps a copy of the message in the arena.
struct QueuedOp {
    static constexpr int kNear = 5;

    int zhen = 0;
    int opcode = 0;
    std::uint64_t guid = 0;
    int count = 0;
    std::array<int, kNear> near{};
    const BattlePlayers::Op* whole = nullptr;

    std::span<const int> ints() const {
        return {whole ? whole->param_ints().data() : near.data(), static_cast<std::size_t>(count)};
    }
};

namespace {

using Op = BattlePlayers::Op;

/// The robot level of a player who has left.
constexpr int kStandInLevel = 2;

/// Where the queued operations live. A rejoining client queues a whole battle's at once: copying them here
/// costs a fraction of copying each to the heap, and they are freed together when the queue has run empty.
google::protobuf::Arena queued;

/// In order of arrival, which is the server's order of frames. Those before `next` have been taken.
std::vector<QueuedOp> pending;
std::size_t next = 0;

/// A queue longer than this, a replay's, is not kept once it has run empty.
constexpr std::size_t kKeptLength = 1024;

/// How many calls to play a frame's operations are under way: the arena waits until none is.
int playing = 0;

bool IsEmpty() { return next == pending.size(); }

/// Frees the queued operations once the queue is empty and no handler may still read one.
void FreeIfDone() {
    if (!IsEmpty() || playing > 0) return;
    queued.Reset();
    if (pending.capacity() > kKeptLength) {
        pending = {};
    } else {
        pending.clear();
    }
    next = 0;
}

QueuedOp Queue(const Op& op) {
    QueuedOp entry{
        .zhen = op.zhen(), .opcode = op.opcode(), .guid = op.guid(), .count = op.param_ints_size()};
    if (entry.count > QueuedOp::kNear || op.opcode() == static_cast<int>(e_battle_msg::MSG_BATTLE_IN)) {
        Op* whole = google::protobuf::Arena::CreateMessage<Op>(&queued);
        whole->CopyFrom(op);
        entry.whole = whole;
    } else {
        std::ranges::copy(op.param_ints(), entry.near.begin());
    }
    return entry;
}

/// The operation's unit, if it exists and the operation has that many integers.
BattleAnimal* UnitOf(const QueuedOp& op, std::size_t parameters) {
    return op.ints().size() < parameters ? nullptr : BattlePlayers::FindUnitByNumber(op.guid);
}

BattleAnimalPlayer* PlayerOf(const QueuedOp& op, std::size_t parameters) {
    BattleAnimal* unit = UnitOf(op, parameters);
    return unit ? unit->as_player() : nullptr;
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

void Dispatch(const QueuedOp& op) {
    using enum e_battle_msg;
    const auto code = static_cast<e_battle_msg>(op.opcode);
    LogPlayed(op.opcode);

    // clang-format off
    switch (code) {
        case MSG_BATTLE_IN:         return BattlePlayers::In(op);
        case MSG_BATTLE_OUT:        return BattlePlayers::Out(op);
        case MSG_BATTLE_STATE:      return BattlePlayers::BattleState(op);
        case MSG_BATTLE_CODE:       return BattlePlayers::BattleCode(op);
        case MSG_BATTLE_MOVE:       return BattlePlayers::Move(op);
        case MSG_BATTLE_STOP:       return BattlePlayers::Stop(op);
        case MSG_BATTLE_PRERELEASE: return BattlePlayers::PreRelease(op);
        case MSG_BATTLE_RELEASE:    return BattlePlayers::Release(op);
        case MSG_BATTLE_TALENT:     return BattlePlayers::Talent(op);
        case MSG_BATTLE_ATTACKR:    return BattlePlayers::Attackr(op);
        case MSG_BATTLE_INSIDE_MSG: return BattlePlayers::BattleInsideMsg(op);
        default:                    return;
    }
    // clang-format on
}

}  // namespace

QueuedOp BattlePlayers::RemoveOperation() { return pending[next++]; }

void BattlePlayers::In(const QueuedOp& op) {
    std::optional<battle_player> record = ReadJoin(*op.whole);
    if (!record) return engine::Log::Warning("discarded a malformed join of {}", op.guid);
    init_player(*record);
    addplayer(std::move(*record), true);
    change_player_list();
}

void BattlePlayers::Out(const QueuedOp& op) {
    BattleAnimalPlayer* unit = PlayerOf(op, 0);
    if (!unit) return;
    unit->player.is_ai = kStandInLevel;
    PreRelease1(*unit, 0);
    InitAIBaseInfo(unit->player);
}

void BattlePlayers::BattleState(const QueuedOp&) { host().send_state(); }

void BattlePlayers::BattleCode(const QueuedOp&) { host().send_code(); }

void BattlePlayers::Move(const QueuedOp& op) {
    if (BattleAnimal* unit = UnitOf(op, 1)) Move1(*unit, op.ints()[0]);
}

void BattlePlayers::Stop(const QueuedOp& op) {
    if (BattleAnimal* unit = UnitOf(op, 1)) Stop1(*unit, op.ints()[0]);
}

void BattlePlayers::PreRelease(const QueuedOp& op) {
    if (BattleAnimalPlayer* unit = PlayerOf(op, 1)) PreRelease1(*unit, op.ints()[0]);
}

void BattlePlayers::Release(const QueuedOp& op) {
    const std::span<const int> ints = op.ints();
    if (BattleAnimal* unit = UnitOf(op, 4)) Release1(*unit, ints[0], ints[1], ints[2], ints[3]);
}

void BattlePlayers::Talent(const QueuedOp& op) {
    if (BattleAnimalPlayer* unit = PlayerOf(op, 1)) Talent1(*unit, op.ints()[0]);
}

void BattlePlayers::Attackr(const QueuedOp& op) {
    if (BattleAnimal* unit = UnitOf(op, 1)) Attackr1(*unit, op.ints()[0]);
}

void BattlePlayers::BattleInsideMsg(const QueuedOp& op) {
    if (BattleAnimal* unit = UnitOf(op, 1)) BattleInsideMsg1(unit->animal.guid, op.ints()[0]);
}

void BattlePlayers::AddOperation(const Op& msg) {
    if (!start) return;
    pending.push_back(Queue(msg));
}

void BattlePlayers::AddRelayedOperation(const Op& msg) {
    // The queue keeps arrival order, so an operation waiting at its head holds up every later one. A server
    // stamps an operation for a frame that it is about to release; one stamped further ahead than a world
    // may fall behind would hold the battle still for longer than a rebuild takes, or for good.
    if (start && std::int64_t{msg.zhen()} > std::int64_t{max_zhen} + kMaxFramesBehind) {
        return engine::Log::Warning("refused operation {} of frame {}, far beyond the limit {}", msg.opcode(),
                                    msg.zhen(), max_zhen);
    }
    AddOperation(msg);
}

void BattlePlayers::ClearOperations() {
    next = pending.size();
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
    while (!IsEmpty() && pending[next].zhen <= zhen) {
        // A handler may clear the queue: the operation is off it first.
        const QueuedOp op = RemoveOperation();
        if (op.zhen == zhen) {
            Dispatch(op);
        } else {
            // Left in place, it would hold up every later operation for good.
            engine::Log::Warning("dropped operation {} of the past frame {} at {}", op.opcode, op.zhen, zhen);
        }
    }
}

}  // namespace game
