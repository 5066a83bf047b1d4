#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/concurrent_queue.h"
#include "engine/io/event_loop.h"
#include "game/net/connection.h"
#include "game/net/link_names.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/frame.h"
#include "game/shell/s_net_message.h"
#include "game/shell/singleton.h"

namespace game {

class SocketClient;
class UdpSocketClient;

/// What the owner of a connection name does on its events. Any may be left out.
struct LinkHandlers {
    std::function<void()> OnConnect;
    std::function<void()> OnDisconnect;
    std::function<void()> OnConnectFail;
};

/// Owns the client's connections by name. Once a frame it routes what they have queued: events to the link
/// that owns the name, frames to the message manager.
class NetworkManager : public SceneSingleton<NetworkManager> {
public:
    /// Bodies of this many bytes or more are sent compressed.
    static constexpr std::int32_t COMPRESS_SIZE = kCompressSize;

    NetworkManager();
    ~NetworkManager() override;

    /// Lasts for the process.
    static void SetLink(const std::string& name, LinkHandlers handlers);
    /// From any thread.
    static void AddEvent(const std::string& name, s_net_message message);
    /// Events outlive a manager, but a program that starts afresh must not hear those of the one before.
    static void DropEvents();
    /// For a link whose address did not resolve and whose mask waits for an event.
    static void ReportFailure(const std::string& name) { AddEvent(name, {.opcode = kConnectFailed}); }

    /// A connection already registered under the name in the same kind's registry is closed without an event.
    /// False when the address is known at once not to resolve, of which no event will tell; a host name is
    /// looked up off the main thread, and `unresolved` says what tells of a failure known later.
    bool Connect(const std::string& name, const std::string& addr, int port,
                 Unresolved unresolved = Unresolved::kSilent);
    bool UdpConnect(const std::string& name, const std::string& addr, int port,
                    Unresolved unresolved = Unresolved::kSilent);
    void Disconnect(const std::string& name);

    /// The name is registered, which it is from the moment a connect starts.
    bool Isconnect(const std::string& name) const {
        return m_sockets.contains(name) || m_udp_sockets.contains(name);
    }
    /// Milliseconds; 0 for anything but a reliable-UDP connection.
    int GetPing(const std::string& name) const;

    /// To the TCP connection of that name, else to the reliable-UDP one; with neither the frame is dropped
    /// silently.
    void SendMessage(const std::string& name, opclient_t opcode, std::string_view buffer);
    void SendMessage(const std::string& name, opclient_t opcode, const google::protobuf::Message& contract) {
        SendMessage(name, opcode, Encode(contract));
    }
    void SendMessageNull(const std::string& name, opclient_t opcode);

    /// Over TCP, by all managers so far.
    static int requests_sent() { return requests_sent_; }
    /// Waits until what has reached the sockets is queued for the next frame.
    void CatchUp() { loop_.CatchUp(); }

private:
    void OnUpdate() override;
    void OnDestroy() override;
    template <class Client>
    bool Open(std::map<std::string, std::unique_ptr<Client>>& registry, const std::string& name,
              const std::string& addr, int port, Unresolved unresolved);
    void Send(const std::string& name, opclient_t opcode, std::string frame, std::string_view operation);

    /// What the connections report, from their threads, for the main thread. It outlives the manager: the
    /// events of its closing are routed by the next one.
    static inline engine::io::ConcurrentQueue<std::pair<std::string, s_net_message>> mEvents;
    static inline int requests_sent_ = 0;
    static const bool kReset;

    engine::io::EventLoop loop_;
    std::map<std::string, std::unique_ptr<SocketClient>> m_sockets;
    std::map<std::string, std::unique_ptr<UdpSocketClient>> m_udp_sockets;
};

}  // namespace game
