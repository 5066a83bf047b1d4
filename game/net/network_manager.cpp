/*
 * Keeps the named server links and carries frames out and events in. A message going out is
 * framed, counted and handed to the connection registered under its name. Coming in, connections
 * only push to one queue; once a frame the manager sweeps closed connections, polls the
 * reliable-UDP ones and routes what is queued. Link events run the handlers set for that name at
 * once, while server frames go on to the message manager, sorted by opcode for the hub, the direct
 * handlers or both.
 */
#include "game/net/network_manager.h"

#include <fmt/core.h>

#include "engine/core/launch_resets.h"
#include "game/net/direct_net_message.h"
#include "game/net/message_manager.h"
#include "game/net/socket_client.h"
#include "game/net/traffic_statistics.h"
#include "game/net/udp_socket_client.h"
#include "game/shell/trace_log.h"

namespace game {

// The events of the last launch's links mean nothing to the next.
const bool NetworkManager::kReset = engine::LaunchResets::Add("NetworkManager", [] {
    DropEvents();
    requests_sent_ = 0;
});
namespace {

constexpr const char* kConnectColor = "#ffff00";
constexpr const char* kEventColor = "#00ff00";
constexpr const char* kTcpSendColor = "#bbbbbb";
constexpr const char* kUdpSendColor = "#ff7700";
constexpr const char* kDirectColor = "#00ffff";
constexpr const char* kHubColor = "#ff00ff";
constexpr const char* kBothColor = "#5500ff";

// Handlers belong to the name, not to a connection, so they outlast a reconnect.
std::map<std::string, LinkHandlers> links;

void RouteEvent(const std::string& name, std::string_view event,
                std::function<void()> LinkHandlers::*handler) {
    D::Log(fmt::format(" << Receive <- {} .{}", name, event), kEventColor);
    const auto link = links.find(name);
    // A link without handlers, or with this one left empty, ignores the event.
    if (link != links.end() && link->second.*handler) (link->second.*handler)();
}

void RouteFrame(s_net_message message) {
    MessageManager& messages = MessageManager::Instance();
    const opclient_t opcode = message.opcode;
    const std::string line =
        fmt::format("<<  Receive << {}  ({})", static_cast<int>(opcode), OpcodeName(opcode));
    // Asked first, so an opcode that stands in both lists goes to the direct handlers alone.
    if (DirectNetMessage::IsDirectOnly(opcode)) {
        D::Log(line, kDirectColor);
        return messages.AddDirectNetMessage(std::move(message));
    }
    D::Log(line, kHubColor);
    if (DirectNetMessage::IsForBoth(opcode)) {
        D::Log(line, kBothColor);
        // Passes a copy, since the hub's queue takes the original below.
        messages.AddDirectNetMessage(message);
    }
    messages.AddNetMessage(std::move(message));
}

void Route(const std::string& name, s_net_message message) {
    // The three link events travel as opcodes in the same queue as server frames, which keeps them
    // in order: frames queued before a close are routed before it.
    if (message.opcode == kConnected) return RouteEvent(name, "OnConnect", &LinkHandlers::OnConnect);
    if (message.opcode == kClosed) return RouteEvent(name, "OnDisconnect", &LinkHandlers::OnDisconnect);
    if (message.opcode == kConnectFailed)
        return RouteEvent(name, "OnConnectFail", &LinkHandlers::OnConnectFail);
    RouteFrame(std::move(message));
}

}  // namespace

void NetworkManager::SetLink(const std::string& name, LinkHandlers handlers) {
    links[name] = std::move(handlers);
}

void NetworkManager::AddEvent(const std::string& name, s_net_message message) {
    mEvents.Push({name, std::move(message)});
}

void NetworkManager::DropEvents() {
    while (mEvents.Pop()) continue;
}

NetworkManager::NetworkManager() = default;
NetworkManager::~NetworkManager() = default;

template <class Client>
bool NetworkManager::Open(std::map<std::string, std::unique_ptr<Client>>& registry, const std::string& name,
                          const std::string& addr, int port, Unresolved unresolved) {
    std::unique_ptr<Client>& connection = registry[name];
    // Replaces any connection of that name in this registry; the old one closes without an event,
    // though what it had queued will still be routed. The new one is registered before it connects
    // and stays so even when SendConnect returns false, until a sweep, a Disconnect or another
    // connect removes it.
    connection = std::make_unique<Client>(loop_, name);
    return connection->SendConnect(addr, port, unresolved);
}

bool NetworkManager::Connect(const std::string& name, const std::string& addr, int port,
                             Unresolved unresolved) {
    D::Log(fmt::format(" >> Tcp Connect >> {}  {}  {}", name, addr, port), kConnectColor);
    return Open(m_sockets, name, addr, port, unresolved);
}

bool NetworkManager::UdpConnect(const std::string& name, const std::string& addr, int port,
                                Unresolved unresolved) {
    D::Log(fmt::format(" >> Udp Connect >> {}  {}  {}", name, addr, port), kConnectColor);
    return Open(m_udp_sockets, name, addr, port, unresolved);
}

void NetworkManager::Disconnect(const std::string& name) {
    // Taken out of the registry before Close, so the name is already free while the connection
    // shuts down. The extracted entry then destroys it on return.
    if (const auto removed = m_sockets.extract(name)) return removed.mapped()->Close();
    if (const auto removed = m_udp_sockets.extract(name)) removed.mapped()->Close();
}

int NetworkManager::GetPing(const std::string& name) const {
    const auto found = m_udp_sockets.find(name);
    // Also 0 for a TCP link, as only reliable-UDP links are looked up.
    return found == m_udp_sockets.end() ? 0 : found->second->GetPing();
}

void NetworkManager::SendMessage(const std::string& name, opclient_t opcode, std::string_view buffer) {
    Send(name, opcode, BuildFrame(opcode, buffer), "SendMessage >> " + name + " =>  ");
}

void NetworkManager::SendMessageNull(const std::string& name, opclient_t opcode) {
    Send(name, opcode, BuildFrame(opcode), "SendMessageNull >> " + name + " => ");
}

void NetworkManager::Send(const std::string& name, opclient_t opcode, std::string frame,
                          std::string_view operation) {
    // The size is read here because the frame is moved away below. It covers the whole frame, not
    // just the body.
    BattleUtils::send_sockets[name][opcode] += static_cast<std::int64_t>(frame.size());
    // TCP wins when both registries hold the name. With no connection under it, the frame is
    // dropped without a log line.
    if (const auto tcp = m_sockets.find(name); tcp != m_sockets.end()) {
        D::Log(fmt::format(" >> TCP {}{}", operation, Describe(opcode)), kTcpSendColor);
        tcp->second->SendMessage(std::move(frame));
        // Counts TCP frames handed over, including one the connection drops because its link is
        // not up yet.
        ++requests_sent_;
    } else if (const auto udp = m_udp_sockets.find(name); udp != m_udp_sockets.end()) {
        D::Log(fmt::format(" >> UDP {}{}", operation, Describe(opcode)), kUdpSendColor);
        udp->second->SendMessage(std::move(frame));
    }
}

void NetworkManager::OnUpdate() {
    // Swept first, so that a link's handler already finds its closed connection gone. A reliable-UDP
    // connection that closes while it is polled stays until the next frame's sweep.
    const auto closed = [](const auto& entry) { return entry.second->is_close(); };
    std::erase_if(m_sockets, closed);
    std::erase_if(m_udp_sockets, closed);
    // Polling queues what it learns instead of calling handlers, so no handler can alter the
    // registry during this loop.
    for (auto& [name, connection] : m_udp_sockets) connection->Update();

    // Only what is queued by now. A handler that reconnects could otherwise be fed its own failures for ever.
    for (std::size_t count = mEvents.size(); count > 0; --count) {
        auto [name, message] = *mEvents.Pop();
        Route(name, std::move(message));
    }
}

void NetworkManager::OnDestroy() {
    for (auto& [name, connection] : m_sockets) connection->Close();
    for (auto& [name, connection] : m_udp_sockets) connection->Close();
    SceneSingleton::OnDestroy();
}

}  // namespace game
