#pragma once

#include <list>
#include <map>
#include <optional>

#include "engine/io/rudp/peer.h"
#include "game/net/proto/frame.h"
#include "game/net/proto/fwd.h"
#include "localserver/memory_budget.h"
#include "localserver/relay/battle.h"
#include "localserver/relay/referee.h"

namespace localserver {

/// The battle server: the reliable-UDP links and the battles they lead to.
class Relay {
public:
    struct Handlers {
        /// Once for each seat of a battle whose replay has given its result, after that seat's client has
        /// shown its end screen or has gone.
        std::function<void(const Battle&, const Seat&)> on_finished;
        /// Once for each seat that came into a battle whose replay failed, when it would otherwise have been
        /// paid.
        std::function<void(const Seat&)> on_unpaid;
        /// A player's link fell silent in the middle of a battle.
        std::function<void(std::uint64_t guid)> on_cut_off;
        /// The achievements that the player has claimed, which decide the goals that the replay counts.
        std::function<std::vector<int>(std::uint64_t guid)> claimed_achievements;
    };

    Relay(engine::io::EventLoop& loop, const Settings& settings, Handlers handlers);

    std::uint16_t port() const { return peer_.port(); }
    const Statistics& statistics() const { return statistics_; }

    /// Seats the players as one camp of a battle that has room, or else of a new battle numbered `new_guid`.
    void SeatCamp(BattleType type, const std::vector<protocol::game::msg_battle_player_info>& cards,
                  std::uint64_t new_guid);
    /// The player's seat in a battle that is still being played, or null.
    const Seat* SeatInPlay(std::uint64_t guid);
    /// If the player's battle has finished and is not yet settled, keeps `work` until it is, and returns
    /// true.
    bool PostponeUntilSettled(std::uint64_t guid, std::function<void()> work);
    /// What the replay of the player's settled battle counted towards his goals, while the battle is still
    /// kept; else null.
    const protocol::referee::seat_goals* ReplayedGoals(std::uint64_t guid);
    /// Whether the player's settled battle, while it is still kept, pays nobody for its replay failed.
    bool PaysNobody(std::uint64_t guid);
    /// Finishes every running battle at the frame it has reached.
    void CallTime();

private:
    struct Link {
        /// What the link's address counts as in the bounds of one address (`AddressShare`).
        std::string share;
        std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();
        bool seated = false;  ///< It has named a seat once.
        game::FrameReader reader{kLargestBattleFrame};
        Battle* battle = nullptr;  ///< Both null until the link has shown its code.
        Seat* seat = nullptr;
        bool broken = false;  ///< A frame could not be sent, so the stream has a gap.
        /// When its battle was over, while it has named no seat since.
        std::optional<std::chrono::steady_clock::time_point> retired;
    };
    using Endpoint = engine::io::Endpoint;

    void OnPacket(const engine::io::rudp::Packet& packet);
    void Receive(const Endpoint& from, std::string_view bytes);
    void Handle(const Endpoint& from, const game::Frame& frame);
    void TakeSeat(const Endpoint& from, const protocol::game::cmsg_battle_link& request);
    void Send(const Endpoint& to, const std::string& frame);
    /// Closes the link; its seat stays. A link told of its end holds its slot until it has heard, which a
    /// stranger may never let happen.
    void Drop(Endpoint endpoint, bool notify = true);
    /// Makes room for a new link from the address of `share`, at the cost of the oldest from there that names
    /// no seat, so that one host cannot hold every link the relay takes.
    void MakeRoom(const std::string& share);
    void CutOff(Endpoint endpoint);

    /// Runs while there is a link or a battle.
    void Tick();
    /// Has the referee replay a battle whose log is whole.
    void Judge(Battle& battle);
    void Settle(Battle& battle);
    /// Parts a battle that is over from its links, which stay open until their clients leave the result
    /// screens, or for a short while.
    void Retire(Battle& battle);

    BattleSettings settings_;
    Handlers handlers_;
    Statistics statistics_;
    std::list<Battle> battles_;
    std::map<Endpoint, Link> links_;
    engine::io::rudp::Peer peer_;
    engine::io::LoopTimer ticker_;
    /// Before the battles go, so that no verdict comes for one that is gone.
    Referee referee_;
};

}  // namespace localserver
