#pragma once

#include <deque>
#include <vector>

#include "engine/core/callback.h"
#include "game/shell/s_message.h"
#include "game/shell/s_net_message.h"
#include "game/shell/singleton.h"

namespace game {

/// Hears every local and network message before the hub does.
class IHandle {
public:
    virtual void message(const s_message& message) = 0;
    virtual void net_message(const s_net_message& message) = 0;

protected:
    ~IHandle() = default;
};

/// Delivers, once a frame, the local, network and direct messages that are due. A handler that throws ends
/// that frame's delivery; the remaining messages wait for the next.
class MessageManager : public SceneSingleton<MessageManager> {
public:
    /// The listener is skipped once `owner` is gone.
    void RegisterHandle(engine::Owner owner, IHandle& handle);
    void RemoveHandle(const IHandle& handle);

    void AddMessage(s_message message) { m_messages.push_back(std::move(message)); }
    void AddNetMessage(s_net_message message) { m_net_messages.push_back(std::move(message)); }
    void AddDirectNetMessage(s_net_message message) { m_direct_message.push_back(std::move(message)); }

private:
    struct Listener {
        engine::Owner owner;
        IHandle* handle;
    };

    void OnUpdate() override;
    bool IsListening(const IHandle* handle) const;
    template <class Envelope>
    void TellListeners(void (IHandle::*hear)(const Envelope&), const Envelope& message);

    std::vector<Listener> m_handles;
    std::deque<s_message> m_messages;
    std::deque<s_net_message> m_net_messages;
    std::deque<s_net_message> m_direct_message;
};

}  // namespace game
