#include "localserver/sessions.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/address_share.h"
#include "localserver/refusal_log.h"

namespace localserver {
namespace {

constexpr std::size_t kMaxConnections = 256;
/// Connections from one address that have not signed in: a household's game links, gate links and
/// battle-state links, with room to spare.
constexpr std::size_t kMostWaitingPerAddress = 8;
/// Signed-in connections from one address: a classroom's players.
constexpr std::size_t kMostSignedInPerAddress = 32;
/// Connections that signed-in ones leave free, so that newcomers can connect and sign in.
constexpr std::size_t kRoomForNewcomers = 32;
/// A connection must sign in within this. The battle-state link never does, and its client opens it again.
constexpr std::chrono::seconds kSignInTime{20};
/// A signed-in client beats every few seconds; one that has not been heard of for this long is gone.
constexpr std::chrono::seconds kLongestSilence{60};
constexpr std::chrono::seconds kSweepPeriod{1};
/// Before sign-in a client sends only small requests, so a stranger holds no more than this of our memory.
constexpr std::size_t kLargestBodyBeforeSignIn = 16 * 1024;
/// What the frames of one address's connections may take to read, counted as inflated: a body inflates up to
/// a thousandfold, and inflating is the server's time that every player waits on. Two of the largest frames
/// at once and then many times what a player's requests take.
constexpr std::size_t kReadAtOnce = 2 * game::kMaxBodySize;
constexpr std::size_t kReadPerSecond = 4 << 20;

}  // namespace

Sessions::Sessions(engine::io::EventLoop& loop, const engine::io::Endpoint& local, Handlers handlers)
    : handlers_(std::move(handlers)),
      allowance_(kReadAtOnce, kReadPerSecond),
      listener_(loop, local, std::bind_front(&Sessions::Accept, this)),
      sweeper_(loop, kSweepPeriod, std::bind_front(&Sessions::Sweep, this)) {}

std::uint64_t Sessions::GuidOf(SessionId id) const { return sessions_.at(id).guid; }

void Sessions::SignIn(SessionId id, std::uint64_t guid) {
    Session& session = sessions_.at(id);
    session.guid = guid;
    session.largest_body = guid == 0 ? kLargestBodyBeforeSignIn : game::kMaxBodySize;
}

Sessions::Room Sessions::RoomToSignIn(SessionId id, std::uint64_t guid) const {
    const std::string& share = sessions_.at(id).share;
    std::size_t here = 0;
    std::size_t everywhere = 0;
    for (const auto& [other, session] : sessions_) {
        if (other == id || session.guid == 0 || session.guid == guid) continue;
        ++everywhere;
        if (session.share == share) ++here;
    }
    if (here >= kMostSignedInPerAddress) return Room::kNotFromThere;
    return everywhere >= kMaxConnections - kRoomForNewcomers ? Room::kNone : Room::kYes;
}

bool Sessions::IsFirstBadText(SessionId id) {
    const auto found = sessions_.find(id);
    return found != sessions_.end() && !std::exchange(found->second.sent_bad_text, true);
}

SessionId Sessions::SessionOf(std::uint64_t guid) const {
    for (const auto& [id, session] : sessions_) {
        if (guid != 0 && session.guid == guid) return id;
    }
    return 0;
}

std::vector<std::uint64_t> Sessions::SignedIn(const std::string& address) const {
    std::vector<std::uint64_t> guids;
    for (const auto& [id, session] : sessions_) {
        if (session.guid != 0 && (address.empty() || session.address == address))
            guids.push_back(session.guid);
    }
    return guids;
}

void Sessions::Flush() {
    if (held_) {
        kept_ = outbox_.size();
        return;
    }
    kept_ = 0;
    std::vector<SessionId> sent_to;
    for (auto& [id, frame] : std::exchange(outbox_, {})) {
        if (!IsOpen(id)) continue;
        sessions_.at(id).stream->Send(std::move(frame));
        if (sent_to.empty() || sent_to.back() != id) sent_to.push_back(id);
    }
    for (const SessionId id : sent_to) {
        const auto found = sessions_.find(id);
        if (found == sessions_.end() || found->second.stream->unsent() <= kMostUnsentPerLink) continue;
        RefusalLog::Warning("server: closing a connection from {} that reads nothing of what it is sent",
                            found->second.address);
        Close(id);
    }
    if (!sent_to.empty()) KeepToBudget();
}

void Sessions::Hold(bool held) {
    held_ = held;
    Flush();
}

void Sessions::CloseAll() {
    while (!sessions_.empty()) Close(sessions_.begin()->first);
}

void Sessions::Accept(std::unique_ptr<engine::io::TcpStream> stream) {
    const std::string address = stream->remote().address;
    std::string share = engine::io::AddressShare(address);
    MakeRoom(share);
    if (sessions_.size() >= kMaxConnections) return;
    sweeper_.Resume();
    const SessionId id = ++last_id_;
    Session& session = sessions_[id];
    session.largest_body = kLargestBodyBeforeSignIn;
    session.stream = std::move(stream);
    session.address = address;
    session.share = std::move(share);
    session.opened = session.last_heard = Clock::now();
    session.stream->Start({.on_data = std::bind_front(&Sessions::Receive, this, id),
                           .on_close = std::bind_front(&Sessions::Close, this, id)});
}

void Sessions::MakeRoom(const std::string& share) {
    // Sessions are in the order they opened, so the first that qualifies is the oldest.
    const auto oldest_waiting = [&](bool from_address_only) {
        std::size_t count = 0;
        SessionId oldest = 0;
        for (const auto& [id, session] : sessions_) {
            if (session.guid != 0 || (from_address_only && session.share != share)) continue;
            if (count++ == 0) oldest = id;
        }
        return std::pair(count, oldest);
    };
    if (const auto [count, oldest] = oldest_waiting(true); count >= kMostWaitingPerAddress) Close(oldest);
    if (sessions_.size() < kMaxConnections) return;
    if (const auto [count, oldest] = oldest_waiting(false); count > 0) Close(oldest);
}

void Sessions::Sweep() {
    const auto now = Clock::now();
    std::vector<SessionId> overdue;
    for (const auto& [id, session] : sessions_) {
        if (session.guid == 0 ? now - session.opened > kSignInTime
                              : now - session.last_heard > kLongestSilence)
            overdue.push_back(id);
    }
    for (const SessionId id : overdue) Close(id);
    allowance_.Forget(now);
    if (sessions_.empty()) sweeper_.Pause();
}

void Sessions::Receive(SessionId id, std::string_view bytes) {
    Session& session = sessions_.at(id);
    session.last_heard = Clock::now();
    buffered_ += bytes.size();
    session.reader.Append(bytes);
    try {
        // A handler may close this session, or sign it in, which changes the largest frame it may send.
        while (IsOpen(id)) {
            Session& reading = sessions_.at(id);
            const auto now = Clock::now();
            reading.reader.set_largest_body(
                std::min(reading.largest_body, allowance_.Left(reading.share, now)));
            const std::size_t before = reading.reader.buffered();
            const auto frame = reading.reader.Next();
            buffered_ -= before - reading.reader.buffered();
            if (!frame) break;
            allowance_.Take(reading.share, frame->body.size(), now);
            handlers_.on_frame(id, *frame);
        }
    } catch (const game::FrameError& error) {
        RefusalLog::Warning("server: closing a connection: {}", error.what());
        Close(id);
    }
    KeepToBudget();
}

void Sessions::KeepToBudget() {
    const auto held = [](const auto& entry) {
        return entry.second.reader.buffered() + entry.second.stream->unsent();
    };
    const auto total = [&] {
        std::size_t unsent = 0;
        for (const auto& entry : sessions_) unsent += entry.second.stream->unsent();
        return buffered_ + unsent;
    };
    while (!sessions_.empty() && total() > kUnreadBudget) {
        const auto greediest = std::ranges::max_element(sessions_, {}, held);
        RefusalLog::Warning("server: closing a connection from {} that sends more than the server can hold",
                            greediest->second.address);
        Close(greediest->first);
    }
}

void Sessions::Close(SessionId id) {
    const auto found = sessions_.find(id);
    if (found == sessions_.end()) return;
    const std::uint64_t guid = found->second.guid;
    buffered_ -= found->second.reader.buffered();
    sessions_.erase(found);
    if (guid != 0) handlers_.on_lost(guid);
}

}  // namespace localserver
