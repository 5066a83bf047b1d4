#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/endpoint.h"
#include "game/net/proto/battle_card.pb.h"
#include "game/net/proto/battle_op.pb.h"
#include "game/net/proto/opcodes.h"
#include "game/net/proto/records/battle.pb.h"
#include "localserver/relay/checksum_audit.h"
#include "localserver/settings.h"

namespace localserver {

enum class BattleType : int { kSingle = 0, kTeam = 1 };

/// A human's place in a battle, which is kept until the battle is over.
struct Seat {
    protocol::game::msg_battle_player_info card;
    std::string code;  ///< With the guid, what a link must show to take the seat.
    int release_counter = 0;
    std::optional<engine::io::Endpoint> link;
    bool playing = false;   ///< The human steers the unit, rather than the robot AI.
    bool reported = false;  ///< The client has shown its end screen.
    bool settled = false;
    int ops_this_frame = 0;
    std::vector<std::function<void()>> after_settlement;
};

/// One lockstep battle. It simulates nothing: it stamps operations with a frame, keeps them all so that
/// anyone can replay the battle from its start, and releases one frame per tick.
class Battle {
public:
    using Sender = std::function<void(const engine::io::Endpoint& to, const std::string& frame)>;

    enum class Phase {
        kWaiting,  ///< The clock starts with the first link.
        kRunning,
        kDraining,   ///< Every frame is released; the clients are playing the last ones.
        kReporting,  ///< The finish notice is out.
        kOver,
    };

    Battle(std::uint64_t guid, BattleType type, const BattleSettings& settings, Sender send);

    std::uint64_t guid() const { return guid_; }
    BattleType type() const { return type_; }
    Phase phase() const { return phase_; }
    bool in_play() const { return phase_ <= Phase::kRunning; }
    int camp_size() const { return type_ == BattleType::kTeam ? settings_.team_size : 1; }
    std::deque<Seat>& seats() { return seats_; }
    ChecksumAudit& audit() { return audit_; }
    /// The first sound report; it counts for everyone.
    const std::optional<kez::battle_result_t>& result() const { return result_; }

    /// Whether a camp has no humans yet and over half the time is left.
    bool HasRoom() const;
    /// Seats the players together in the next free camp.
    void AddCamp(const std::vector<protocol::game::msg_battle_player_info>& cards);
    /// Null when the player has no seat here.
    Seat* SeatOf(std::uint64_t player_guid);

    void Link(Seat& seat, const engine::io::Endpoint& link);
    /// Hands the unit to the robot AI.
    void Unlink(Seat& seat);
    /// Sends what the client needs to replay the battle up to now.
    void SendHistory(const Seat& seat) const;
    void Join(Seat& seat);
    /// Ignores anything but the seat's own input.
    void RelayInput(Seat& seat, const protocol::game::msg_battle_op& op);
    /// True when this report becomes the result.
    bool Report(Seat& seat, const kez::battle_result_t& result);

    void Tick();
    /// Releases no more frames, and so finishes as if its length had run out.
    void CallTime();

private:
    using Clock = std::chrono::steady_clock;

    int camp_count() const { return type_ == BattleType::kTeam ? settings_.teams : settings_.seats; }
    void Enter(Phase phase, Clock::duration limit = {});
    void ReleaseFrame();
    /// Stamps the operation with the next frame to be released, logs it and sends it to everyone.
    void Publish(protocol::game::msg_battle_op op);
    void Broadcast(game::opclient_t opcode, const std::string& body) const;

    std::uint64_t guid_;
    BattleType type_;
    BattleSettings settings_;
    Sender send_;
    int seed_;
    int seed_add_;

    Phase phase_ = Phase::kWaiting;
    Clock::time_point phase_end_;
    int next_frame_ = 0;
    int camps_taken_ = 0;
    std::deque<Seat> seats_;
    std::vector<protocol::game::msg_battle_op> log_;
    ChecksumAudit audit_;
    std::optional<kez::battle_result_t> result_;
};

}  // namespace localserver
