#include "localserver/sessions.h"

#include <utility>

#include "engine/core/log.h"

namespace localserver {
namespace {

constexpr std::size_t kMaxConnections = 256;

}  // namespace

Sessions::Sessions(engine::io::EventLoop& loop, const engine::io::Endpoint& local, Handlers handlers)
    : handlers_(std::move(handlers)), listener_(loop, local, std::bind_front(&Sessions::Accept, this)) {}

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
    if (sessions_.size() >= kMaxConnections) return;
    const SessionId id = ++last_id_;
    Session& session = sessions_[id];
    session.stream = std::move(stream);
    session.address = session.stream->remote().address;
    session.stream->Start({.on_data = std::bind_front(&Sessions::Receive, this, id),
                           .on_close = std::bind_front(&Sessions::Close, this, id)});
}

void Sessions::Receive(SessionId id, std::string_view bytes) {
    game::FrameReader& reader = sessions_.at(id).reader;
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
