#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/tcp.h"
#include "game/net/proto/frame.h"
#include "localserver/memory_budget.h"
#include "localserver/read_allowance.h"

namespace localserver {

using SessionId = std::uint64_t;

/// The open TCP connections and who is signed in on each.
class Sessions {
public:
    struct Handlers {
        std::function<void(SessionId, const game::Frame&)> on_frame;
        std::function<void(std::uint64_t guid)> on_lost;  ///< A signed-in player's connection has ended.
    };

    /// Frames still coming in and answers still going out, of every connection together: the server's
    /// budget less what the battle links and the battles' logs may hold. Players' requests are small, and
    /// they read what they are sent, so whoever holds the most when this is reached is closed.
    static constexpr std::size_t kUnreadBudget = kIncomingBudget - kBattleLinksShare - kBattleLogsShare;
    /// What a connection may leave unread of what it was sent: many times the largest answer, so that only
    /// a client that has stopped reading comes to it, and it is closed.
    static constexpr std::size_t kMostUnsentPerLink = 1 << 20;

    Sessions(engine::io::EventLoop& loop, const engine::io::Endpoint& local, Handlers handlers);

    std::uint16_t port() const { return listener_.port(); }

    bool IsOpen(SessionId id) const { return sessions_.contains(id); }
    /// 0 before sign-in.
    std::uint64_t GuidOf(SessionId id) const;
    /// Where the connection comes from; empty when that is unknown.
    const std::string& AddressOf(SessionId id) const { return sessions_.at(id).address; }
    /// 0 when the player is not signed in.
    SessionId SessionOf(std::uint64_t guid) const;
    /// The players signed in now, in the order their connections opened; with an address, those signed in
    /// from there.
    std::vector<std::uint64_t> SignedIn(const std::string& address = {}) const;
    /// True the first time only that the session sends text that is not UTF-8, so that it is logged once.
    bool IsFirstBadText(SessionId id);
    enum class Room { kYes, kNotFromThere, kNone };
    /// Whether the session may sign in as the player, whose other session, if any, would be signed out: one
    /// address holds a household's or a classroom's links at most, and every address together leave room
    /// for newcomers to connect.
    Room RoomToSignIn(SessionId id, std::uint64_t guid) const;
    /// With guid 0, signs the session out. Only a signed-in session may send frames of any size.
    void SignIn(SessionId id, std::uint64_t guid);

    /// Holds a frame back until `Flush`. Frames for a session that is gone are dropped.
    void Queue(SessionId id, std::string frame) { outbox_.emplace_back(id, std::move(frame)); }
    void Flush();
    /// Drops what was queued since the last `Flush`.
    void DiscardQueued() {
        outbox_.erase(outbox_.begin() + static_cast<std::ptrdiff_t>(kept_), outbox_.end());
    }
    /// While held, `Flush` keeps every frame back, in order, until the hold is released.
    void Hold(bool held);

    void CloseAll();

private:
    using Clock = std::chrono::steady_clock;

    struct Session {
        std::unique_ptr<engine::io::TcpStream> stream;
        game::FrameReader reader;
        std::string address;
        /// What the address counts as in the bounds of one address (`AddressShare`).
        std::string share;
        Clock::time_point opened;
        Clock::time_point last_heard;
        std::uint64_t guid = 0;
        std::size_t largest_body = 0;  ///< Of a frame, as it travels and once inflated.
        bool sent_bad_text = false;
    };

    void Accept(std::unique_ptr<engine::io::TcpStream> stream);
    void Receive(SessionId id, std::string_view bytes);
    void Close(SessionId id);
    /// Closes the sessions that hold the most unread and unsent bytes until all of them together fit the
    /// budget.
    void KeepToBudget();
    /// Makes room for a new connection from the address of `share`, at the cost of the oldest that has not
    /// signed in.
    void MakeRoom(const std::string& share);
    /// Closes what has not signed in in time, and what has fallen silent. Runs while there are sessions.
    void Sweep();

    Handlers handlers_;
    SessionId last_id_ = 0;
    std::map<SessionId, Session> sessions_;
    std::size_t buffered_ = 0;  ///< Unread bytes of every session: frames still coming in.
    ReadAllowance allowance_;
    std::vector<std::pair<SessionId, std::string>> outbox_;
    bool held_ = false;
    std::size_t kept_ = 0;  ///< Frames at the front of the outbox that a hold keeps back.
    engine::io::TcpListener listener_;
    engine::io::LoopTimer sweeper_;
};

}  // namespace localserver
