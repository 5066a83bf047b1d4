#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "engine/io/rudp/wire.h"
#include "game/data/rules/progress.h"
#include "game/data/tables/config.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/battle_msg.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/net/proto/reward.pb.h"
#include "game/net/proto/team.pb.h"
#include "localserver/backoff.h"
#include "localserver/referee/replay.h"
#include "localserver/services.h"
#include "localserver/storage/secrets.h"
#include "tests/engine/io/lossy/lossy_udp_proxy.h"
#include "tests/localserver/server_fixture.h"

namespace localserver {
namespace {

using namespace std::chrono_literals;
using enum game::e_battle_msg;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

constexpr int kCampIndex = 0;
constexpr int kReleaseCounterIndex = 8;

/// A player who follows a battle's stream as the game does, and checks that it keeps its promises.
struct Fighter {
    Fighter(int port, const std::string& token) : hall(port) { hall.SignIn(token); }

    void Remember(const auto& offer) {
        battle_port = offer.udp_port();
        code = offer.code();
    }

    void AskForSingleBattle() {
        hall.Send(CMSG_SINGLE_BATTLE);
        Remember(hall.Await<pb::smsg_single_battle>(SMSG_SINGLE_BATTLE));
    }

    void SendLink() {
        link = std::make_unique<BattleLink>(battle_port);
        link->Send(CMSG_BATTLE_LINK, Make<pb::cmsg_battle_link>("guid: {} code: '{}'", hall.guid, code));
    }

    void ReadStart() {
        start = link->Await<pb::smsg_battle_link>(SMSG_BATTLE_LINK);
        EXPECT_TRUE(start.has_state());
        EXPECT_EQ(start.is_state(), start.ops().empty() ? 0 : 1);
        ops.assign(start.ops().begin(), start.ops().end());
        next_frame = start.zhen();
    }

    /// Links and joins; returns the join operation.
    pb::msg_battle_op Enter() {
        SendLink();
        ReadStart();
        link->Send(CMSG_BATTLE_IN);
        return AwaitOp(MSG_BATTLE_IN, hall.guid);
    }

    opclient_t Step() {
        const game::Frame frame = link->Next();
        if (frame.opcode == SMSG_BATTLE_ZHEN) {
            EXPECT_EQ(game::Decode<pb::smsg_battle_zhen>(frame.body).maxzhen(), next_frame++)
                << "a gap or a repeat";
        } else if (frame.opcode == SMSG_BATTLE_OP) {
            ops.push_back(game::Decode<pb::msg_battle_op>(frame.body));
            EXPECT_EQ(ops.back().zhen(), next_frame) << "an operation belongs just before its frame's tick";
        }
        return frame.opcode;
    }

    pb::msg_battle_op AwaitOp(game::e_battle_msg wanted, std::uint64_t guid) {
        for (const int give_up = next_frame + 5000; next_frame < give_up;) {
            if (Step() != SMSG_BATTLE_OP) continue;
            if (ops.back().opcode() == static_cast<int>(wanted) && ops.back().guid() == guid)
                return ops.back();
        }
        throw std::runtime_error("no " + game::BattleMsgName(wanted) + " came");
    }

    void PlayToTheEnd() {
        while (Step() != SMSG_BATTLE_FINISH) continue;
    }

    /// What the relay has sent by now, read as the game does. A frame that the relay does not take is
    /// answered in its turn, after everything sent before.
    std::vector<opclient_t> UntilNow() {
        link->Send(CMSG_BATTLE_STATE);
        std::vector<opclient_t> opcodes;
        for (opclient_t opcode; (opcode = Step()) != SMSG_ERROR;) opcodes.push_back(opcode);
        return opcodes;
    }

    void SendOp(game::e_battle_msg op, std::uint64_t guid) {
        link->Send(CMSG_BATTLE_OP, Make<pb::msg_battle_op>("zhen: 1 opcode: {} guid: {} param_ints: 90",
                                                           static_cast<int>(op), guid));
    }

    /// The result of a replay of all that this client has seen, as its own world would have played it.
    kez::battle_result_t Replayed() const {
        pb::smsg_battle_link seen = start;
        seen.mutable_ops()->Assign(ops.begin(), ops.end());
        seen.set_zhen(next_frame);
        protocol::referee::battle_case battle;
        battle.set_log(game::Encode(seen));
        return ReplayBattle(battle).result();
    }

    /// Frame, code and guid of every operation seen, checksum requests aside.
    std::vector<std::tuple<int, int, std::uint64_t>> History() const {
        std::vector<std::tuple<int, int, std::uint64_t>> history;
        for (const auto& op : ops) {
            if (op.opcode() != static_cast<int>(MSG_BATTLE_CODE))
                history.emplace_back(op.zhen(), op.opcode(), op.guid());
        }
        return history;
    }

    GameLink hall;
    int battle_port = 0;
    std::string code;
    std::unique_ptr<BattleLink> link;
    pb::smsg_battle_link start;
    std::vector<pb::msg_battle_op> ops;
    int next_frame = 0;
};

/// A report of (guid, score) entries in the given order.
kez::battle_result_t Result(std::initializer_list<std::pair<std::uint64_t, int>> entries) {
    kez::battle_result_t result;
    for (const auto& [guid, score] : entries) {
        result.MergeFrom(Make<kez::battle_result_t>(
            "player_guids: {} scores: {} shas: 4 lshas: 3 dies: 2 achieves: 0", guid, score));
    }
    return result;
}

/// Where the player stands in the result, from 0.
int EntryOf(const kez::battle_result_t& result, std::uint64_t guid) {
    const auto& guids = result.player_guids();
    const auto found = std::find(guids.begin(), guids.end(), guid);
    if (found == guids.end()) throw std::runtime_error("the player is not in the result");
    return static_cast<int>(found - guids.begin());
}

/// Keeps the server's background threads busy for as long as it lives, so that the work handed to them waits.
class BackgroundHold {
public:
    explicit BackgroundHold(Server& server) {
        server.Run([gate = gate_](Services& services) {
            for (int blocker = 0; blocker < kBlockers; ++blocker)
                services.background.Run([gate] { gate.wait(); }, [] {});
        });
    }
    ~BackgroundHold() { release_.set_value(); }
    BackgroundHold(const BackgroundHold&) = delete;
    BackgroundHold& operator=(const BackgroundHold&) = delete;

private:
    static constexpr int kBlockers = 16;  ///< More than the server has threads, so that none is left free.
    std::promise<void> release_;
    std::shared_future<void> gate_ = release_.get_future().share();
};

class RelayFixture : public ServerFixture {
protected:
    explicit RelayFixture(const BattleSettings& battle) : ServerFixture(battle) {}

    void EnterTogether() {
        for (Fighter* fighter : {&ann_, &bob_}) fighter->AskForSingleBattle();
        for (Fighter* fighter : {&ann_, &bob_}) fighter->Enter();
    }

    Fighter ann_{port(), "ann"};
    Fighter bob_{port(), "bob"};
};

class RunningBattle : public RelayFixture {
protected:
    RunningBattle() : RelayFixture({.seats = 2, .frames = 1'000'000, .tick = 4ms, .checksum_period = 10}) {}
};

/// Its link replies hold a kibibyte of the log, so that a rejoiner gets the rest as the live stream.
class ThinReplies : public RelayFixture {
protected:
    ThinReplies()
        : RelayFixture({.seats = 2,
                        .frames = 1'000'000,
                        .tick = 4ms,
                        .checksum_period = 10,
                        .largest_history_piece = 1024}) {}
};

class ShortBattle : public RelayFixture {
protected:
    static constexpr int kFrames = 300;

    explicit ShortBattle(std::chrono::milliseconds report_timeout = 1min)
        : RelayFixture({.teams = 2,
                        .team_size = 2,
                        .frames = kFrames,
                        .tick = 5ms,
                        .finish_delay = 10ms,
                        .report_timeout = report_timeout,
                        .finished_link_timeout = 1s}) {}
};

/// A short battle whose link replies hold the whole log, or only a kibibyte of it.
class FinishedBattle : public RelayFixture, public testing::WithParamInterface<std::size_t> {
protected:
    FinishedBattle()
        : RelayFixture({.seats = 2,
                        .frames = 300,
                        .tick = 5ms,
                        .finish_delay = 10ms,
                        .largest_history_piece = GetParam()}) {}
};

class ImpatientBattle : public ShortBattle {
protected:
    ImpatientBattle() : ShortBattle(1500ms) {}
};

TEST_F(RunningBattle, PlayersShareOneStreamThatHoldsOnlyTheirOwnInput) {
    EnterTogether();
    const auto battle_of = [](const pb::smsg_battle_link& start) {
        return std::tuple(start.battle_guid(), start.seed(), start.seed_add(), start.team_num(),
                          start.member_num());
    };
    EXPECT_EQ(battle_of(ann_.start), battle_of(bob_.start));
    const pb::msg_battle_op ann_in = ann_.ops.back(), bob_in = ann_.AwaitOp(MSG_BATTLE_IN, bob_.hall.guid);
    EXPECT_EQ(ann_in.param_ints(kCampIndex), ann_.start.self_camp());
    EXPECT_EQ(bob_in.param_ints(kCampIndex), bob_.start.self_camp());
    EXPECT_NE(ann_in.param_ints(kCampIndex), bob_in.param_ints(kCampIndex));
    EXPECT_NE(ann_in.param_ints(kReleaseCounterIndex), bob_in.param_ints(kReleaseCounterIndex));

    bob_.SendOp(MSG_BATTLE_MOVE, ann_.hall.guid);
    bob_.SendOp(MSG_BATTLE_OUT, bob_.hall.guid);
    bob_.SendOp(game::e_battle_msg{109}, bob_.hall.guid);
    bob_.link->Send(CMSG_BATTLE_IN);
    bob_.link->SendBytes(game::BuildFrame(CMSG_BATTLE_OP, "\x08"));
    bob_.SendOp(MSG_BATTLE_MOVE, bob_.hall.guid);
    for (Fighter* fighter : {&ann_, &bob_}) {
        EXPECT_THAT(fighter->AwaitOp(MSG_BATTLE_MOVE, bob_.hall.guid).param_ints(), ElementsAre(90));
    }
    EXPECT_EQ(ann_.History().size(), 3u) << "two joins and one move";
    EXPECT_EQ(ann_.History(), bob_.History());

    Fighter late(port(), "late");
    late.AskForSingleBattle();
    late.Enter();
    EXPECT_NE(late.start.battle_guid(), ann_.start.battle_guid()) << "both seats are taken";
}

// A seat could have 64 operations logged each frame, far more than a player can make: one flooding client
// grew the log by 61 MB over an eight-minute battle.
TEST_F(RunningBattle, OneSeatsInputIsLoggedNoFasterThanAPlayerMakesIt) {
    EnterTogether();
    constexpr int kFlood = 3000;
    for (int op = 0; op < kFlood; ++op) ann_.SendOp(MSG_BATTLE_MOVE, ann_.hall.guid);
    const int from = bob_.next_frame;
    for (int frame = 0; frame < 400; ++frame) bob_.Step();
    int moves = 0;
    int last = from;
    for (const auto& op : bob_.ops) {
        if (op.guid() != ann_.hall.guid || op.opcode() != static_cast<int>(MSG_BATTLE_MOVE)) continue;
        ++moves;
        last = op.zhen();
    }
    EXPECT_GT(moves, 0);
    EXPECT_LE(moves, kOpsBurst + kOpsPerFrame * (last - from + 1)) << "over " << last - from + 1 << " frames";
}

// The hashes take their turns on a few threads, so a burst queued whole would hold every other password
// sign-in back for as long as it took, and its copies of the requests for as long.
TEST_F(RunningBattle, BurstOfWrongPasswordsLeavesTheBattleOnTimeAndQueuesOnlyItsFreeTries) {
    server_->Run([](Services& services) { services.accounts.Register("snowman", HashPassword("right")); });
    EnterTogether();
    GameLink guesser(port());
    constexpr int kGuesses = 50;
    constexpr int kFramesWhileHashing = 50;
    {
        const BackgroundHold hashing_held(*server_);
        for (int guess = 0; guess < kGuesses; ++guess) {
            guesser.Send(CMSG_LOGIN, Make<pb::cmsg_login>("username: 'snowman' password: 'guess {}'", guess));
        }
        for (int refused = Backoff::kFreeTries; refused < kGuesses; ++refused)
            EXPECT_THAT(guesser.AwaitError(), Says("Server_too_many_tries")) << "refused unheard";
        EXPECT_THAT(guesser.Drain(), testing::IsEmpty()) << "the guesses were hashed on the battle's thread";
        for (const int from = ann_.next_frame; ann_.next_frame < from + kFramesWhileHashing;) ann_.Step();
    }
    for (int guess = 0; guess < Backoff::kFreeTries; ++guess)
        EXPECT_THAT(guesser.AwaitError(), Says("Server_wrong_password"));
}

TEST_F(RunningBattle, SlowLinksFromOneAddressLockNobodyOut) {
    engine::io::EventLoop loop;
    std::vector<std::unique_ptr<engine::io::TcpStream>> slow;
    for (int link = 0; link < 256; ++link) {
        slow.push_back(std::make_unique<engine::io::TcpStream>(
            loop, std::vector<engine::io::Endpoint>{{"127.0.0.1", static_cast<std::uint16_t>(port())}},
            engine::io::TcpHandlers{}));
    }
    server_->CatchUp();
    Fighter late(port(), "late");
    late.AskForSingleBattle();
    late.Enter();
}

// A battle link that names no seat is let go after a while, but one host could open them again as fast.
TEST_F(RunningBattle, SeatlessBattleLinksFromOneAddressLockNobodyOut) {
    constexpr int kSeatless = kMaxBattleLinks;
    engine::io::EventLoop loop;
    std::mutex mutex;
    std::condition_variable changed;
    int answered = 0;
    // One address has few handshakes under way at once, so on a busy machine some of the flood's attempts are
    // dropped and give up: each attempt ends in one of these three.
    const auto on_packet = [&](const engine::io::rudp::Packet& packet) {
        using engine::io::rudp::MessageId;
        if (packet.id == MessageId::kConnectionRequestAccepted ||
            packet.id == MessageId::kNoFreeIncomingConnections ||
            packet.id == MessageId::kConnectionAttemptFailed) {
            const std::lock_guard lock(mutex);
            ++answered;
            changed.notify_all();
        }
    };
    const engine::io::Endpoint relay{"127.0.0.1", server_->settings().battle_port};
    std::vector<std::unique_ptr<engine::io::rudp::Peer>> seatless;
    for (int link = 0; link < kSeatless; ++link) {
        seatless.push_back(
            std::make_unique<engine::io::rudp::Peer>(loop, engine::io::rudp::PeerOptions{}, on_packet));
        seatless.back()->Connect(relay);
    }
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 20s, [&] { return answered == kSeatless; }));
    }
    server_->CatchUp();
    Fighter late(port(), "late");
    late.AskForSingleBattle();
    late.Enter();
}

// From one host, a connection request and then a byte from each of many ports took a battle link's slot for
// five seconds: at a thousand a second, every honest join failed.
TEST_F(RunningBattle, HalfOpenHandshakesFromOneHostLockNobodyOut) {
    const std::jthread flood([relay = server_->settings().battle_port](const std::stop_token& stop) {
        const sockaddr_in to{
            .sin_family = AF_INET, .sin_port = htons(relay), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        sockaddr_in from{.sin_family = AF_INET};
        inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
        for (std::uint64_t guid = 1; !stop.stop_requested(); ++guid) {
            const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
            ASSERT_EQ(bind(socket, reinterpret_cast<const sockaddr*>(&from), sizeof from), 0)
                << "the flood must come from its one host";
            using engine::io::rudp::MessageId;
            for (const std::string& datagram : {engine::io::rudp::Writer(MessageId::kOpenConnectionRequest2)
                                                    .Magic()
                                                    .Address({"127.0.0.1", relay})
                                                    .U16(1400)
                                                    .U64(guid)
                                                    .Take(),
                                                std::string("\x80")}) {
                sendto(socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                       sizeof to);
            }
            close(socket);
            if (guid % 10 == 0) std::this_thread::sleep_for(10ms);  // About a thousand a second.
        }
    });
    std::this_thread::sleep_for(1s);
    int joined = 0;
    for (int player = 0; player < 6; ++player) {
        Fighter honest(port(), "honest" + std::to_string(player));
        honest.AskForSingleBattle();
        try {
            honest.Enter();
            ++joined;
        } catch (const std::exception&) {
            // Counted below.
        }
    }
    EXPECT_EQ(joined, 6);
}

TEST_F(RunningBattle, SeatNeedsItsOwnGuidAndCode) {
    EnterTogether();
    Fighter thief(port(), "thief");
    thief.battle_port = ann_.battle_port;
    thief.hall.guid = ann_.hall.guid;
    for (const std::string& code : {std::string(), bob_.code}) {
        thief.code = code;
        thief.SendLink();
        EXPECT_THAT(thief.link->AwaitError(), Says("Server_no_seat"));
        thief.link->AwaitClose();
    }
    ann_.SendOp(MSG_BATTLE_STOP, ann_.hall.guid);
    ann_.AwaitOp(MSG_BATTLE_STOP, ann_.hall.guid);
}

TEST_F(RunningBattle, LeaverIsHandedToTheRobotsAndRejoinsByReplay) {
    EnterTogether();
    for (int move = 0; move < 200; ++move) {  // Enough for a compressed history in several packets.
        ann_.SendOp(MSG_BATTLE_MOVE, ann_.hall.guid);
        if (move % 20 == 19) ann_.AwaitOp(MSG_BATTLE_CODE, 0);
    }
    bob_.link.reset();
    ann_.AwaitOp(MSG_BATTLE_OUT, bob_.hall.guid);

    bob_.hall.Send(CMSG_SINGLE_BATTLE);
    EXPECT_THAT(bob_.hall.Drain(), ElementsAre(SMSG_HAS_BATTLE));
    Fighter restarted(port(), "bob");
    restarted.Remember(restarted.hall.Await<pb::smsg_has_battle>(SMSG_HAS_BATTLE));
    restarted.Enter();
    ann_.AwaitOp(MSG_BATTLE_IN, bob_.hall.guid);
    EXPECT_EQ(restarted.History(), ann_.History());
}

TEST_F(ThinReplies, RejoinerGetsALongLogInPiecesAndThenTheLiveStream) {
    EnterTogether();
    for (int move = 0; move < 200; ++move) {
        ann_.SendOp(MSG_BATTLE_MOVE, ann_.hall.guid);
        if (move % 20 == 19) ann_.AwaitOp(MSG_BATTLE_CODE, 0);
    }
    bob_.link.reset();
    ann_.AwaitOp(MSG_BATTLE_OUT, bob_.hall.guid);

    bob_.Enter();  // Checks that every operation comes just before its frame's tick, and no tick is missed.
    ann_.AwaitOp(MSG_BATTLE_IN, bob_.hall.guid);
    EXPECT_LT(bob_.start.ByteSizeLong(), 2048u);
    EXPECT_LT(bob_.start.ops_size(), 100);
    EXPECT_EQ(bob_.History(), ann_.History());
    bob_.SendOp(MSG_BATTLE_STOP, bob_.hall.guid);
    EXPECT_EQ(ann_.AwaitOp(MSG_BATTLE_STOP, bob_.hall.guid).zhen(),
              bob_.AwaitOp(MSG_BATTLE_STOP, bob_.hall.guid).zhen());
}

TEST_F(RunningBattle, SecondLinkReplacesTheFirstAndAResetKeepsTheUnit) {
    EnterTogether();
    const std::unique_ptr<BattleLink> abandoned = std::move(bob_.link);
    bob_.Enter();
    abandoned->AwaitClose();

    const auto before = bob_.History();
    bob_.link->Send(CMSG_BATTLE_RESET);
    bob_.ReadStart();
    EXPECT_EQ(bob_.History(), before);
    bob_.SendOp(MSG_BATTLE_STOP, bob_.hall.guid);
    bob_.AwaitOp(MSG_BATTLE_STOP, bob_.hall.guid);
}

// A client that opened link after link and joined on each at once, without waiting for its history, had every
// world play a join and a leave for each: some 1,900 a second, outside the seat's allowance and the log's.
TEST_F(RunningBattle, AJoinCountsOnlyOnceItsLinkHasHadItsHistory) {
    EnterTogether();
    const auto flood_start = std::chrono::steady_clock::now();
    constexpr int kLinks = 500;
    for (int link = 0; link < kLinks; ++link) {
        bob_.SendLink();
        bob_.link->Send(CMSG_BATTLE_IN);
    }
    bob_.Enter();
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - flood_start).count();
    bob_.SendOp(MSG_BATTLE_STOP, bob_.hall.guid);
    for (Fighter* fighter : {&ann_, &bob_}) fighter->AwaitOp(MSG_BATTLE_STOP, bob_.hall.guid);

    const auto joins = std::ranges::count_if(ann_.ops, [&](const pb::msg_battle_op& op) {
        return op.guid() == bob_.hall.guid && op.opcode() == static_cast<int>(MSG_BATTLE_IN);
    });
    // Histories go out a second apart: the first join, one a second during the flood and the last.
    EXPECT_LE(joins, 3 + static_cast<long>(seconds)) << "in " << seconds << " s";
    EXPECT_EQ(bob_.History(), ann_.History());
}

// A teammate's HUD shows five quick messages at a time for two seconds each, and queues the rest: a seat
// that sent them as fast as its input allowed had the whole flood relayed within a frame or two. A player
// picks one in two clicks, and may pick a few in a row well within ten frames; those go through.
TEST_F(RunningBattle, QuickMessagesPickedInARowGoThroughAndAFloodIsHeldToWhatAHudShows) {
    EnterTogether();
    const auto quick_message = [&](int id) {
        ann_.link->Send(CMSG_BATTLE_OP,
                        Make<pb::msg_battle_op>("opcode: {} guid: {} param_ints: {}",
                                                static_cast<int>(MSG_BATTLE_INSIDE_MSG), ann_.hall.guid, id));
    };
    for (int id = 0; id < 60; ++id) quick_message(id);
    ann_.SendOp(MSG_BATTLE_STOP, ann_.hall.guid);
    // The flood came no later than the stop, and the relay has released every frame that a client has seen.
    const int stop = bob_.AwaitOp(MSG_BATTLE_STOP, ann_.hall.guid).zhen();
    while (bob_.next_frame < stop + kFramesPerQuickMessage) bob_.Step();
    quick_message(99);
    bob_.AwaitOp(MSG_BATTLE_INSIDE_MSG, ann_.hall.guid);
    EXPECT_EQ(bob_.ops.back().param_ints(0), 99) << "a message after a pause goes through";

    std::vector<int> relayed;
    for (const auto& op : bob_.ops) {
        if (op.guid() == ann_.hall.guid && op.opcode() == static_cast<int>(MSG_BATTLE_INSIDE_MSG))
            relayed.push_back(op.param_ints(0));
    }
    static_assert(kQuickMessagesBurst == 5);
    EXPECT_THAT(relayed, ElementsAre(0, 1, 2, 3, 4, 99))
        << "the first few of the flood, then one a pause later";
}

// Each history is encoded and compressed anew on the battles' thread, up to a mebibyte of it.
TEST_F(RunningBattle, ResetsSentInABurstAreAnsweredByOneHistory) {
    EnterTogether();
    std::string burst;
    for (int reset = 0; reset < 100; ++reset) burst += game::BuildFrame(CMSG_BATTLE_RESET);
    bob_.link->SendBytes(burst);
    int histories = 0;
    for (const auto until = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < until;)
        histories += bob_.link->Next().opcode == SMSG_BATTLE_LINK;
    EXPECT_EQ(histories, 1);
}

// Every frame of a seat's link that the relay does not know is answered with a refusal, and a link that
// acknowledged none of them kept them all, up to 32 MiB, outside the server's budget.
TEST_F(RunningBattle, ALinkThatAcknowledgesNothingIsCutBeforeItHoldsMuch) {
    test::LossyUdpProxy proxy(server_->settings().battle_port,
                              {.loss = 0, .duplication = 0, .max_delay_ms = 0});
    for (Fighter* fighter : {&ann_, &bob_}) fighter->AskForSingleBattle();
    bob_.battle_port = proxy.port();
    for (Fighter* fighter : {&ann_, &bob_}) fighter->Enter();
    constexpr std::uint8_t kConnected = 0x80;
    constexpr std::uint8_t kAcknowledgement = 0x60;
    proxy.DropTowardsServer([](std::string_view datagram) {
        const auto flags = static_cast<std::uint8_t>(datagram.empty() ? 0 : datagram[0]);
        return (flags & kConnected) != 0 && (flags & kAcknowledgement) != 0;
    });
    std::string unknown;
    for (int frame = 0; frame < 10'000; ++frame) unknown += game::BuildFrame(CMSG_RECHARGE);
    for (int burst = 0; burst < 16; ++burst) bob_.link->SendBytes(unknown);
    ann_.AwaitOp(MSG_BATTLE_OUT, bob_.hall.guid);
}

TEST_F(RunningBattle, ChecksumsAreComparedByFrame) {
    EnterTogether();
    const int first = bob_.AwaitOp(MSG_BATTLE_CODE, 0).zhen(),
              second = bob_.AwaitOp(MSG_BATTLE_CODE, 0).zhen();
    const auto answer = [](Fighter& fighter, std::initializer_list<std::pair<int, int>> checksums) {
        for (const auto& [frame, code] : checksums) {
            fighter.link->Send(CMSG_BATTLE_CODE, Make<pb::msg_battle_code>("zhen: {} code: {}", frame, code));
        }
        fighter.SendOp(MSG_BATTLE_STOP, fighter.hall.guid);
        fighter.AwaitOp(MSG_BATTLE_STOP, fighter.hall.guid);
    };
    answer(ann_, {{first, 11}, {second, 22}, {first + 1, 1}});
    answer(bob_, {{second, 23}, {first, 11}, {first + 1, 2}});

    EXPECT_EQ(server_->statistics().checksums_compared, 2);
    EXPECT_EQ(server_->statistics().checksums_mismatched, 1);
    const std::string out_of_step = fmt::format("out of step at frame {}:", second);
    EXPECT_THAT(log_.text(), HasSubstr(out_of_step));

    // A client that sends one wrong checksum again and again writes no more to the log.
    std::string again;
    for (int copy = 0; copy < 500; ++copy)
        again += game::BuildFrame(CMSG_BATTLE_CODE,
                                  game::Encode(Make<pb::msg_battle_code>("zhen: {} code: 23", second)));
    bob_.link->SendBytes(again);
    bob_.SendOp(MSG_BATTLE_STOP, bob_.hall.guid);
    bob_.AwaitOp(MSG_BATTLE_STOP, bob_.hall.guid);
    const std::string log = log_.text();
    std::size_t lines = 0;
    for (std::size_t at = log.find(out_of_step); at != std::string::npos; at = log.find(out_of_step, at + 1))
        ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(server_->statistics().checksums_mismatched, 1);
}

TEST_F(ShortBattle, EveryoneIsPaidByTheServersReplayAfterTheirOwnReport) {
    EnterTogether();
    const auto boast = Result({{bob_.hall.guid, 9999}, {ann_.hall.guid, 1}});
    bob_.link->Send(CMSG_BATTLE_END, boast);  // Too early to count.
    for (Fighter* fighter : {&ann_, &bob_}) fighter->PlayToTheEnd();
    EXPECT_EQ(ann_.next_frame, kFrames);
    const kez::battle_result_t truth = ann_.Replayed();
    ASSERT_EQ(game::Encode(ann_.Replayed()), game::Encode(truth));
    ASSERT_EQ(game::Encode(bob_.Replayed()), game::Encode(truth));
    const int ann_entry = EntryOf(truth, ann_.hall.guid);
    const int bob_entry = EntryOf(truth, bob_.hall.guid);

    ann_.link->Send(CMSG_BATTLE_END, truth);
    const auto ann_end = ann_.hall.Await<pb::smsg_battle_end>(SMSG_BATTLE_END);
    EXPECT_EQ(std::tuple(ann_end.battle_his().rank(), ann_end.battle_his().score()),
              std::tuple(ann_entry + 1, truth.scores(ann_entry)));

    bob_.hall.Send(CMSG_BATTLE_TASK);
    EXPECT_THAT(bob_.hall.Drain(), ElementsAre()) << "his end screen must see the old balances";
    bob_.link->Send(CMSG_BATTLE_END, boast);
    const auto bob_end = bob_.hall.Await<pb::smsg_battle_end>(SMSG_BATTLE_END);
    EXPECT_EQ(
        std::tuple(bob_end.battle_his().rank(), bob_end.battle_his().score(), bob_end.battle_his().sha()),
        std::tuple(bob_entry + 1, truth.scores(bob_entry), truth.shas(bob_entry)))
        << "his boast changes nothing";
    EXPECT_THAT(bob_.hall.Drain(), ElementsAre(SMSG_NOTIFY_RESOURCE, SMSG_BATTLE_TASK));
    EXPECT_THAT(log_.text(), HasSubstr(fmt::format("player {} reported another result", bob_.hall.guid)));
    EXPECT_THAT(log_.text(), Not(HasSubstr(fmt::format("player {} reported another", ann_.hall.guid))));

    ann_.link->Send(CMSG_BATTLE_END, truth);
    ann_.AskForSingleBattle();
    ann_.Enter();
    EXPECT_EQ(server_->statistics().battles_finished, 1);
    EXPECT_EQ(server_->statistics().reports_disputed, 1);
    Restart();
    const pb::smsg_login_player stored = GameLink(port()).SignIn("ann");
    EXPECT_EQ(std::tuple(stored.player().battle_num(), stored.player().max_score()),
              std::tuple(1, truth.scores(ann_entry)));
    ASSERT_EQ(stored.battle_his_size(), 1);
    EXPECT_EQ(game::Encode(stored.battle_his(0)), game::Encode(ann_end.battle_his()));
}

// The finish notice goes to everybody else while his history waits.
TEST_F(ShortBattle, HistoryHeldBackPastTheEndEndsWithIt) {
    EnterTogether();
    while (bob_.next_frame < kFrames - 20) bob_.Step();  // Over a second after his link.
    bob_.link->Send(CMSG_BATTLE_RESET);
    bob_.ReadStart();
    bob_.link->Send(CMSG_BATTLE_RESET);
    ann_.PlayToTheEnd();
    bob_.ReadStart();
    EXPECT_THAT(bob_.UntilNow(), ElementsAre(SMSG_BATTLE_FINISH));
    EXPECT_EQ(bob_.History(), ann_.History());
}

// A reset that crossed the finish notice on its way, which the relay cannot tell from one sent after it.
TEST_P(FinishedBattle, ResetAfterTheEndBringsNoSecondEnd) {
    EnterTogether();
    for (int burst = 0; burst < 4; ++burst) {  // Well over a kibibyte of log.
        for (int move = 0; move < 30; ++move) ann_.SendOp(MSG_BATTLE_MOVE, ann_.hall.guid);
        for (int move = 0; move < 30; ++move) ann_.AwaitOp(MSG_BATTLE_MOVE, ann_.hall.guid);
        // Long enough for the seat's allowance of input to come back.
        for (const int frame = ann_.next_frame; ann_.next_frame < frame + 30 / kOpsPerFrame;) ann_.Step();
    }
    for (Fighter* fighter : {&ann_, &bob_}) fighter->PlayToTheEnd();
    bob_.link->Send(CMSG_BATTLE_RESET);
    bob_.ReadStart();
    EXPECT_EQ(std::ranges::count(bob_.UntilNow(), SMSG_BATTLE_FINISH), 0);
    EXPECT_EQ(bob_.History(), ann_.History());
}

INSTANTIATE_TEST_SUITE_P(WholeOrCut, FinishedBattle, testing::Values(std::size_t{1} << 20, 1024));

TEST_F(ShortBattle, GoalsCountAsTheReplayCountedThemAndAForgedReportOpensNoClaim) {
    // The shipped tables' first goals of kills and of a battle without a death.
    const auto first_of = [](int kind) {
        for (const auto& [id, row] : game::Config::t_achievements) {
            if (row.type_id == kind && row.pre == 0 && row.dtype == game::Goal::kCountedInBattle) return id;
        }
        throw std::logic_error("no such achievement");
    };
    constexpr int kKillsKind = 5, kNoDeathKind = 8;
    const int kills = first_of(kKillsKind), spotless = first_of(kNoDeathKind);
    ASSERT_EQ(game::Config::get_t_achievement(spotless)->target_num, 1);

    EnterTogether();
    for (Fighter* fighter : {&ann_, &bob_}) fighter->PlayToTheEnd();
    const kez::battle_result_t truth = ann_.Replayed();
    bob_.hall.Send(CMSG_BATTLE_ACHIEVE,
                   Make<pb::cmsg_battle_achieve>("id: [{}, {}] num: [1000, 1]", kills, spotless));
    bob_.hall.Send(CMSG_BATTLE_DAILY, Make<pb::cmsg_battle_daily>("id: 1 num: 50"));
    for (Fighter* fighter : {&ann_, &bob_}) fighter->link->Send(CMSG_BATTLE_END, truth);
    bob_.hall.Await(SMSG_BATTLE_ACHIEVE);
    bob_.hall.Await(SMSG_BATTLE_DAILY);
    ann_.hall.Await(SMSG_BATTLE_END);

    using enum game::rules::GoalFamily;
    for (Fighter* fighter : {&ann_, &bob_}) {
        const kez::player_t stored = fighter->hall.StoredPlayer();
        const int entry = EntryOf(truth, fighter->hall.guid);
        EXPECT_EQ(game::rules::StoredProgress(stored, kAchievement, spotless),
                  truth.dies(entry) == 0 ? 1 : 0);
        EXPECT_EQ(game::rules::StoredProgress(stored, kAchievement, kills), truth.shas(entry));
    }
    EXPECT_EQ(game::rules::StoredProgress(bob_.hall.StoredPlayer(), kDaily, 1),
              game::rules::StoredProgress(ann_.hall.StoredPlayer(), kDaily, 1))
        << "as if he had reported nothing, as she did";
    EXPECT_THAT(log_.text(),
                HasSubstr(fmt::format("player {} reported other battle counts", bob_.hall.guid)));
    EXPECT_THAT(log_.text(), Not(HasSubstr(fmt::format("player {} reported other battle", ann_.hall.guid))));

    ASSERT_LT(truth.shas(EntryOf(truth, bob_.hall.guid)), game::Config::get_t_achievement(kills)->target_num);
    bob_.hall.Send(CMSG_ACHIEVE, Make<pb::cmsg_achieve>("id: {}", kills));
    EXPECT_THAT(bob_.hall.AwaitError(), Says("Server_not_earned"));
}

TEST_F(ImpatientBattle, LateComerGetsANewBattleAndAMalformedReportChangesNothing) {
    ann_.AskForSingleBattle();
    ann_.Enter();
    while (ann_.next_frame <= kFrames / 2) ann_.Step();
    bob_.AskForSingleBattle();
    bob_.Enter();
    EXPECT_NE(bob_.start.battle_guid(), ann_.start.battle_guid());

    ann_.PlayToTheEnd();
    ann_.link->Send(CMSG_BATTLE_END, Make<kez::battle_result_t>("player_guids: {}", ann_.hall.guid));
    const kez::battle_result_t truth = ann_.Replayed();
    const int entry = EntryOf(truth, ann_.hall.guid);
    EXPECT_EQ(ann_.hall.Await<pb::smsg_battle_end>(SMSG_BATTLE_END).battle_his().score(),
              truth.scores(entry));
}

TEST_F(ImpatientBattle, PlayerWhoLeftWithTheLinkOpenIsPaidWhenTheWaitEnds) {
    EnterTogether();
    ann_.PlayToTheEnd();
    const kez::battle_result_t truth = ann_.Replayed();
    ann_.link->Send(CMSG_BATTLE_END, Result({{ann_.hall.guid, 900}, {bob_.hall.guid, 400}}));
    EXPECT_EQ(bob_.hall.Await<pb::smsg_battle_end>(SMSG_BATTLE_END).battle_his().rank(),
              EntryOf(truth, bob_.hall.guid) + 1);
}

// Each battle that a player finished would otherwise leave him one more of the relay's links for good.
TEST_F(ImpatientBattle, LinkOfABattleThatIsOverIsClosedAfterAWhile) {
    ann_.AskForSingleBattle();
    ann_.Enter();
    ann_.PlayToTheEnd();
    ann_.link->Send(CMSG_BATTLE_END, ann_.Replayed());
    (void)ann_.hall.Await<pb::smsg_battle_end>(SMSG_BATTLE_END);
    ann_.link->AwaitClose();
}

// The player is told so where the battle's rewards would have come, and his progress report of the battle is
// refused, for his client books the counts of one that is acknowledged. One who never came into the battle
// hears nothing, as he would have been paid nothing.
TEST_F(ImpatientBattle, BattleWhoseReplayFailsPaysNobodyAndSaysSo) {
    Restart([](Settings& settings) { settings.referee = "/nonexistent/referee"; });
    Fighter ann(port(), "ann");
    Fighter absent(port(), "absent");
    ann.AskForSingleBattle();
    absent.AskForSingleBattle();
    ann.Enter();
    ann.PlayToTheEnd();
    ann.link->Send(CMSG_BATTLE_END, Result({{ann.hall.guid, 900}}));
    ann.hall.Send(CMSG_BATTLE_DAILY, Make<pb::cmsg_battle_daily>("id: 1 num: 1"));
    EXPECT_THAT(ann.hall.AwaitError(), Says("Server_battle_not_checked"));
    EXPECT_THAT(ann.hall.AwaitError(), Says("Server_battle_not_checked")) << "the progress report";
    EXPECT_THAT(log_.text(), HasSubstr("pays nobody, for its replay failed"));
    EXPECT_EQ(ann.hall.StoredPlayer().battle_num(), 0);

    absent.hall.Send(CMSG_FENXIANG);
    EXPECT_NO_THROW(absent.hall.Await(SMSG_FENXIANG)) << "a refusal before the reply";
}

/// Gives a battle up when nobody has linked to it for a few seconds: long enough for a player on a loaded
/// machine to link at once, short enough to wait for.
class UnlinkedBattle : public RelayFixture {
protected:
    UnlinkedBattle()
        : RelayFixture({.seats = 2, .frames = 300, .tick = 5ms, .link_timeout = 5s, .finish_delay = 10ms}) {}
};

TEST_F(UnlinkedBattle, BattleGivenUpUnplayedIsNeitherReplayedNorPaidAndTheNextOneIs) {
    ann_.AskForSingleBattle();
    for (const auto give_up = std::chrono::steady_clock::now() + 30s;
         log_.text().find("is given up") == std::string::npos &&
         std::chrono::steady_clock::now() < give_up;) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_THAT(log_.text(), HasSubstr("is given up: nobody linked to it"));

    // Verdicts come in the order the battles ended, so a replay of the first would be answered before this
    // one's, with nothing left of it to pay.
    ann_.AskForSingleBattle();
    ann_.Enter();
    ann_.PlayToTheEnd();
    ann_.link->Send(CMSG_BATTLE_END, Result({{ann_.hall.guid, 900}}));
    (void)ann_.hall.Await<pb::smsg_battle_end>(SMSG_BATTLE_END);
    EXPECT_EQ(ann_.hall.StoredPlayer().battle_num(), 1);
    EXPECT_EQ(server_->statistics().battles_finished, 1);
}

TEST_F(ShortBattle, TeamFightsInOneCampAndIsRankedAsOne) {
    ann_.hall.Send(CMSG_TEAM_CREATE, Make<pb::cmsg_team_create>("team_type: 1"));
    ann_.hall.Await(SMSG_TEAM_CREATE);
    const auto join = Make<pb::cmsg_team_join>("player_guid: {}", ann_.hall.guid);
    const auto match = Make<pb::cmsg_hall_match_team>("op: 1");
    {
        Fighter quitter(port(), "quitter");
        quitter.hall.Send(CMSG_TEAM_JOIN, join);
        ann_.hall.Await(SMSG_TEAM_OTHER_JOIN);
        bob_.hall.Send(CMSG_TEAM_JOIN, join);
        EXPECT_THAT(bob_.hall.AwaitError(), Says("Server_team_full"));
    }
    EXPECT_EQ(ann_.hall.Await<pb::smsg_team_exit>(SMSG_TEAM_EXIT).leader_guid(), ann_.hall.guid);
    bob_.hall.Send(CMSG_TEAM_JOIN, join);
    EXPECT_EQ(bob_.hall.Await<pb::smsg_team_join>(SMSG_TEAM_JOIN).team().member_size(), 2);
    bob_.hall.Send(CMSG_MATCH_TEAM_OP, match);
    EXPECT_THAT(bob_.hall.AwaitError(), Says("Server_not_leader"));

    ann_.hall.Send(CMSG_MATCH_TEAM_OP, match);
    for (Fighter* fighter : {&ann_, &bob_}) {
        fighter->Remember(fighter->hall.Await<pb::smsg_hall_team_match_notice>(SMSG_MATCH_TEAM_NOTICE));
        EXPECT_EQ(fighter->Enter().param_ints(kCampIndex), 0);
        EXPECT_EQ(fighter->start.type(), 1);
    }
    bob_.link.reset();
    ann_.PlayToTheEnd();
    const kez::battle_result_t truth = ann_.Replayed();
    ann_.link->Send(CMSG_BATTLE_END,
                    Result({{ann_.hall.guid, 900}, {bob_.hall.guid, 300}, {3, 500}, {4, 400}}));

    const auto shown =
        ann_.hall.Await<pb::smsg_match_battle_result>(SMSG_MATCH_BATTLE_RESULT).battle_result();
    EXPECT_THAT(shown.scores(), ElementsAreArray(truth.scores()));
    const int camp_place = EntryOf(truth, bob_.hall.guid) / 2 + 1;
    EXPECT_EQ(camp_place, EntryOf(truth, ann_.hall.guid) / 2 + 1) << "the report lists whole camps";
    EXPECT_EQ(bob_.hall.Await<pb::smsg_battle_end>(SMSG_BATTLE_END).battle_his().rank(), camp_place)
        << "by the team's place, though he left";
}

}  // namespace
}  // namespace localserver
