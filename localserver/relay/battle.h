#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/endpoint.h"
#include "game/net/proto/battle_card.pb.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/battle_op.pb.h"
#include "game/net/proto/opcodes.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/net/proto/servers/referee.pb.h"
#include "localserver/relay/checksum_audit.h"
#include "localserver/settings.h"

namespace localserver {

enum class BattleType : int { kSingle = 0, kTeam = 1 };

/// What a player's input comes to: a step and an aim every other frame, a throw or a talent now and then;
/// and what may pile up while a link stalls.
inline constexpr int kOpsPerFrame = 2;
inline constexpr int kOpsBurst = 64;
/// A teammate's HUD shows five quick messages at a time for two seconds each and queues the rest, so a
/// seat's quick messages are relayed no faster than it shows them. A player picks one in two clicks, and
/// may pick a few in a row faster than that: as many as the HUD shows at once go through together.
inline constexpr int kFramesPerQuickMessage = 10;
inline constexpr int kQuickMessagesBurst = 5;

/// A human's place in a battle, which is kept until the battle is over.
struct Seat {
    protocol::game::msg_battle_player_info card;
    std::string code;  ///< With the guid, what a link must show to take the seat.
    int release_counter = 0;
    std::optional<engine::io::Endpoint> link;
    bool playing = false;   ///< The human steers the unit, rather than the robot AI.
    bool joined = false;    ///< The unit has come into the battle, so the battle's result counts it.
    bool reported = false;  ///< The client has shown its end screen.
    /// What the client reported, until it can be held against the replay.
    std::optional<kez::battle_result_t> claim;
    /// What the replay counted towards the player's goals; nothing before it is in, or when it failed.
    std::optional<protocol::referee::seat_goals> goals;
    bool settled = false;
    /// Operations that the player may still send: a few a frame, and a burst after a stall.
    int ops_allowed = kOpsBurst;
    /// The frame by which the player's quick messages relayed so far would have gone out one at a time, at
    /// their steady pace: another is relayed while that lies less than a burst's worth ahead.
    int quick_messages_due = 0;
    /// Bytes of the log that the player's input takes.
    std::size_t logged = 0;
    std::vector<std::function<void()>> after_settlement;
    /// While the link is fed the log that followed its link reply, and has the live stream held back.
    struct CatchingUp {
        std::size_t offset = 0;  ///< In the log.
        int frame = 0;           ///< The next tick to send.
    };
    std::optional<CatchingUp> catching_up;
    std::chrono::steady_clock::time_point last_history;
    /// A history was asked for too soon after the last, and goes out once the gap is over, with the live
    /// stream held back until then.
    bool history_due = false;
    /// The link has had the finish notice, which a history that follows must not bring again.
    bool told_finished = false;
};

/// One lockstep battle. It simulates nothing while it runs: it stamps operations with a frame, keeps them all
/// so that anyone can replay the battle from its start, and releases one frame per tick. Its result is that
/// of a replay of the whole log once the last frame is out; what the clients report is only compared with it.
class Battle {
public:
    using Sender = std::function<void(const engine::io::Endpoint& to, const std::string& frame)>;
    /// Bytes that a link has yet to see acknowledged.
    using Backlog = std::function<std::size_t(const engine::io::Endpoint& to)>;

    enum class Phase {
        kWaiting,  ///< The clock starts with the first link.
        kRunning,
        kDraining,   ///< Every frame is released; the clients are playing the last ones.
        kReporting,  ///< The finish notice is out.
        kOver,
    };

    Battle(std::uint64_t guid, BattleType type, const BattleSettings& settings, Sender send, Backlog backlog);

    std::uint64_t guid() const { return guid_; }
    BattleType type() const { return type_; }
    Phase phase() const { return phase_; }
    bool in_play() const { return phase_ <= Phase::kRunning; }
    int camp_size() const { return type_ == BattleType::kTeam ? settings_.team_size : 1; }
    std::deque<Seat>& seats() { return seats_; }
    ChecksumAudit& audit() { return audit_; }
    /// The replay's result; nothing until it is in, or when the replay failed.
    const std::optional<kez::battle_result_t>& result() const { return result_; }
    /// Whether the replay has given its result, or failed.
    bool judged() const { return judged_; }
    /// Whether the replay failed, so that the battle pays nobody.
    bool replay_failed() const { return replay_failed_; }
    /// True once: when the last frame is out, so that the log is whole. Never for a battle given up before
    /// anyone linked to it, which has nothing to replay.
    bool TakeForReplay() {
        return (phase_ == Phase::kDraining || phase_ == Phase::kReporting) &&
               !std::exchange(taken_for_replay_, true);
    }

    /// Whether a camp has no humans yet and over half the time is left.
    bool HasRoom() const;
    /// Seats the players together in the next free camp.
    void AddCamp(const std::vector<protocol::game::msg_battle_player_info>& cards);
    /// Null when the player has no seat here.
    Seat* SeatOf(std::uint64_t player_guid);

    void Link(Seat& seat, const engine::io::Endpoint& link);
    /// Hands the unit to the robot AI.
    void Unlink(Seat& seat);
    /// Sends what the client needs to replay the battle up to now: a link reply with the log's first piece,
    /// and the rest as the client's link takes it. Requests that follow each other closely are answered
    /// together.
    void SendHistory(Seat& seat);
    /// Bytes that the log holds, which count against the server's budget.
    std::size_t log_size() const { return log_.size(); }
    /// The encoded link reply from which a latecomer in that camp would replay the battle.
    std::string History(int self_camp = 0) const { return LinkReply(self_camp, next_frame_, log_.size()); }
    void Join(Seat& seat);
    /// Ignores anything but the seat's own input.
    void RelayInput(Seat& seat, const protocol::game::msg_battle_op& op);
    /// Notes that the seat's client has shown its end screen, and holds its report against the result.
    void Report(Seat& seat, const kez::battle_result_t& claim, Statistics& statistics);
    /// Takes the replay's result, or nothing when it failed. Once only.
    void Decide(std::optional<kez::battle_result_t> result, Statistics& statistics);

    void Tick();
    /// Releases no more frames, and so finishes as if its length had run out.
    void CallTime();

private:
    using Clock = std::chrono::steady_clock;

    int camp_count() const { return type_ == BattleType::kTeam ? settings_.teams : settings_.seats; }
    void Enter(Phase phase, Clock::duration limit = {});
    void ReleaseFrame();
    /// The link reply with the operations of the log's first `ops_end` bytes, released up to `frame`.
    std::string LinkReply(int self_camp, int frame, std::size_t ops_end) const;
    /// Sends the seat the next frames of the log, as far as its link takes them.
    void CatchUp(Seat& seat);
    /// Where the operations stamped with frames after `frame` begin in the log.
    std::size_t LogOffsetAfter(int frame) const;
    /// Stamps the operation with the next frame to be released, logs it and sends it to everyone.
    void Publish(protocol::game::msg_battle_op op);
    void Broadcast(game::opclient_t opcode, const std::string& body) const;
    /// Whether the seat's link follows the live stream.
    static bool Live(const Seat& seat) { return seat.link && !seat.catching_up && !seat.history_due; }
    /// Tells the seat's link that the battle is over, unless it has been told.
    void SendFinish(Seat& seat);
    /// Logs and counts a report that differs from the result.
    void HoldAgainstResult(const Seat& seat, const kez::battle_result_t& claim, Statistics& statistics) const;

    std::uint64_t guid_;
    BattleType type_;
    BattleSettings settings_;
    Sender send_;
    Backlog backlog_;
    int seed_;
    int seed_add_;

    Phase phase_ = Phase::kWaiting;
    Clock::time_point phase_end_;
    int next_frame_ = 0;
    int camps_taken_ = 0;
    std::deque<Seat> seats_;
    /// Every operation so far, encoded as the members of a link reply's list, so that a reply never has to
    /// encode the whole log again.
    std::string log_;
    bool log_empty_ = true;
    struct FrameStart {
        int frame;
        std::size_t offset;
    };
    /// Where each frame's operations begin in the log, for the frames that have any.
    std::vector<FrameStart> frame_starts_;
    ChecksumAudit audit_;
    bool taken_for_replay_ = false;
    bool judged_ = false;
    bool replay_failed_ = false;
    std::optional<kez::battle_result_t> result_;
};

}  // namespace localserver
