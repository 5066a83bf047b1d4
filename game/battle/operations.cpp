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
namespace {

using Op = BattlePlayers::Op;

/// The robot level of a player who has left.
constexpr int kStandInLevel = 2;

/// Where the queued operations live. A rejoining client queues a whole battle's at once: copying them here
/// costs a fraction of copying each to the heap, and they are freed together when the queue has run empty.
google::protobuf::Arena queued;

/// What the handlers read of a queued operation. Most have a few integers, kept here; one with more, and a
/// join, which its handler reads whole, keeps a copy of the message in the arena.
struct Queued {
    static constexpr int kNear = 5;

    int zhen = 0;
    int opcode = 0;
    std::uint64_t guid = 0;
    int count = 0;
    std::array<int, kNear> near{};
    const Op* whole = nullptr;

    std::span<const int> ints() const {
        return {whole ? whole->param_ints().data() : near.data(), static_cast<std::size_t>(count)};
    }
};

/// In order of arrival, which is the server's order of frames. Those before `next` have been taken.
std::vector<Queued> pending;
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

Queued Queue(const Op& op) {
    Queued entry{.zhen = op.zhen(), .opcode = op.opcode(), .guid = op.guid(), .count = op.param_ints_size()};
    if (entry.count > Queued::kNear || op.opcode() == static_cast<int>(e_battle_msg::MSG_BATTLE_IN)) {
        Op* whole = google::protobuf::Arena::CreateMessage<Op>(&queued);
        whole->CopyFrom(op);
        entry.whole = whole;
    } else {
        std::ranges::copy(op.param_ints(), entry.near.begin());
    }
    return entry;
}

/// Takes the oldest off the queue. What it points to in the arena stays valid until the queue is next found
/// empty after playing a frame.
Queued RemoveOperation() { return pending[next++]; }

/// The operation's unit, if it exists and the operation has that many integers.
BattleAnimal* UnitOf(const Queued& op, std::size_t parameters) {
    return op.ints().size() < parameters ? nullptr : BattlePlayers::FindUnitByNumber(op.guid);
}

BattleAnimalPlayer* PlayerOf(const Queued& op, std::size_t parameters) {
    BattleAnimal* unit = UnitOf(op, parameters);
    return unit ? unit->as_player() : nullptr;
}

void In(const Queued& op) {
    std::optional<battle_player> record = ReadJoin(*op.whole);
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
