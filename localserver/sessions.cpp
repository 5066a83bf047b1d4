#include "localserver/sessions.h"

#include <utility>

#include "engine/core/log.h"

namespace localserver {
namespace {

constexpr std::size_t kMaxConnections = 256;
/// Connections from one address that have not signed in: a household's game links, gate links and
/// battle-state links, with room to spare.
constexpr std::size_t kMostWaitingPerAddress = 8;
/// A connection must sign in within this. The battle-state link never does, and its client opens it again.
constexpr std::chrono::seconds kSignInTime{20};
/// A signed-in client beats every few seconds; one that has not been heard of for this long is gone.
constexpr std::chrono::seconds kLongestSilence{60};
constexpr std::chrono::seconds kSweepPeriod{1};

}  // namespace

Sessions::Sessions(engine::io::EventLoop& loop, const engine::io::Endpoint& local, Handlers handlers)
    : handlers_(std::move(handlers)),
      listener_(loop, local, std::bind_front(&Sessions::Accept, this)),
      sweeper_(loop, kSweepPeriod, std::bind_front(&Sessions::Sweep, this)) {}

std::uint64_t Sessions::GuidOf(SessionId id) const { return sessions_.at(id).guid; }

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

std::vector<std::uint64_t> Sessions::SignedIn() const {
    std::vector<std::uint64_t> guids;
    for (const auto& [id, session] : sessions_) {
        if (session.guid != 0) guids.push_back(session.guid);
    }
    return guids;
}

void Sessions::Flush() {
    if (held_) {
        kept_ = outbox_.size();
        return;
    }
    kept_ = 0;
    for (auto& [id, frame] : std::exchange(outbox_, {})) {
        if (IsOpen(id)) sessions_.at(id).stream->Send(std::move(frame));
    }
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
    MakeRoom(address);
    if (sessions_.size() >= kMaxConnections) return;
    const SessionId id = ++last_id_;
    Session& session = sessions_[id];
    session.stream = std::move(stream);
    session.address = address;
    session.opened = session.last_heard = Clock::now();
    session.stream->Start({.on_data = std::bind_front(&Sessions::Receive, this, id),
                           .on_close = std::bind_front(&Sessions::Close, this, id)});
}

void Sessions::MakeRoom(const std::string& address) {
    // Sessions are in the order they opened, so the first that qualifies is the oldest.
    const auto oldest_waiting = [&](bool from_address_only) {
        std::size_t count = 0;
        SessionId oldest = 0;
        for (const auto& [id, session] : sessions_) {
            if (session.guid != 0 || (from_address_only && session.address != address)) continue;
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
}

void Sessions::Receive(SessionId id, std::string_view bytes) {
    Session& session = sessions_.at(id);
    session.last_heard = Clock::now();
    game::FrameReader& reader = session.reader;
    reader.Append(bytes);
    try {
        while (const auto frame = reader.Next()) handlers_.on_frame(id, *frame);
    } catch (const game::FrameError& error) {
        engine::Log::Warning("server: closing a connection: {}", error.what());
        Close(id);
    }
}

void Sessions::Close(SessionId id) {
    const std::uint64_t guid = GuidOf(id);
    sessions_.erase(id);
    if (guid != 0) handlers_.on_lost(guid);
}

}  // namespace localserver
