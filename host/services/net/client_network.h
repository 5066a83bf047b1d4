/*
 * Gives launcher code free functions for opening, finding and closing named channels, each
 * forwarding to the one NetManager. No state is kept here, so the manager's rules apply unchanged,
 * its main-thread rule included.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/services/net/net_manager.h"

/// The launcher's socket channels, by name.
namespace Tavrin::Client::Network {

using Tavrin::Transport::Handlers;

// The caller names Codec explicitly, and it must be default-constructible, since the manager makes
// one for each new channel. If the name is already registered, that channel is returned and the
// address, port and handlers given here go unused; if it is of another kind, the task fails with
// std::bad_cast.
template <class Codec>
Transport::Task<std::shared_ptr<Transport::TCPChannel>> OnConnectTcpSocket(const std::string& name,
                                                                           const std::string& address,
                                                                           std::uint16_t port,
                                                                           Handlers handlers = {}) {
    return Transport::NetManager::instance().OnConnectTcpSocket<Codec>(name, address, port,
                                                                       std::move(handlers));
}
// The cid becomes the KCP conversation number, converted to an unsigned 32-bit value. The port is
// used both for the server and for the local bind.
template <class Codec>
Transport::Task<std::shared_ptr<Transport::KCPChannel>> OnConnectKcpSocket(const std::string& name, int cid,
                                                                           const std::string& address,
                                                                           std::uint16_t port,
                                                                           Handlers handlers = {}) {
    return Transport::NetManager::instance().OnConnectKcpSocket<Codec>(name, cid, address, port,
                                                                       std::move(handlers));
}
template <class Codec>
Transport::Task<std::shared_ptr<Transport::Web::WebSocket>> OnConnectWebSocket(const std::string& name,
                                                                               const std::string& url,
                                                                               Handlers handlers = {}) {
    return Transport::NetManager::instance().OnConnectWebSocket<Codec>(name, url, std::move(handlers));
}
// The name becomes free only when the close has succeeded; after a failed close GetChannel still
// finds the channel.
inline Transport::Task<> CloseConnect(const std::string& name) {
    return Transport::NetManager::instance().CloseConnect(name);
}
/// Null when no channel has the name.
inline std::shared_ptr<Transport::IChannel> GetChannel(const std::string& name) {
    return Transport::NetManager::instance().GetChannel(name);
}

}  // namespace Tavrin::Client::Network
