#include "game/net/message_manager.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/time.h"
#include "game/net/direct_net_message.h"
#include "game/net/message.h"
#include "game/shell/trace_log.h"

namespace game {
namespace {

constexpr const char* kLogColor = "#00ff00";

/// By index, so that a message posted by a handler is considered in the same pass. A handler's error costs
/// its own message alone: were it to end the pass, a server that sent bad messages faster than frames come
/// would hold every later message back for good, its queue growing without end.
template <class Envelope, class Deliver>
void DeliverDue(std::deque<Envelope>& queue, Deliver deliver) {
    for (std::size_t i = 0; i < queue.size();) {
        if (queue[i].time > 0) {
            queue[i++].time -= engine::Time::delta();
            continue;
        }
        const Envelope message = std::move(queue[i]);
        queue.erase(queue.begin() + i);
        engine::Guard("a message handler", [&] { deliver(message); });
    }
}

}  // namespace

void MessageManager::RegisterHandle(engine::Owner owner, IHandle& handle) {
    std::erase_if(m_handles, [](const Listener& listener) { return !listener.owner.IsAlive(); });
    if (!IsListening(&handle)) m_handles.push_back({owner, &handle});
}

void MessageManager::RemoveHandle(const IHandle& handle) {
    std::erase_if(m_handles, [&](const Listener& listener) { return listener.handle == &handle; });
}

bool MessageManager::IsListening(const IHandle* handle) const {
    return std::ranges::any_of(m_handles, [&](const Listener& listener) {
        return listener.handle == handle && listener.owner.IsAlive();
    });
}

template <class Envelope>
void MessageManager::TellListeners(void (IHandle::*hear)(const Envelope&), const Envelope& message) {
    for (const Listener& listener : std::vector(m_handles)) {
        if (IsListening(listener.handle)) (listener.handle->*hear)(message);
    }
}

void MessageManager::OnUpdate() {
    DeliverDue(m_messages, [this](const s_message& message) {
        TellListeners(&IHandle::message, message);
        D::Log(" << MessageManager: <- Message.OnMessage  " + message.name, kLogColor);
        Message::OnMessage(message);
    });
    DeliverDue(m_net_messages, [this](const s_net_message& message) {
        TellListeners(&IHandle::net_message, message);
        D::Log(" << MessageManager: <- Message.OnNetMessage  " + Describe(message.opcode), kLogColor);
        Message::OnNetMessage(message);
    });
    DeliverDue(m_direct_message, DirectNetMessage::Deal);
}

}  // namespace game
