#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "host/core/singleton.h"
#include "host/services/net/channel.h"
#include "host/services/net/kcp_channel.h"
#include "host/services/net/tcp_channel.h"
#include "host/services/net/web_socket.h"

namespace Tavrin::Transport {

using Handlers = std::vector<std::shared_ptr<IChannelHandler>>;

/// The channels by name. A channel is registered before it connects, so a second request for its name gets
/// it at once, connected or not; it leaves the registry only through CloseConnect. Main thread only.
class NetManager : public Singleton<NetManager> {
public:
    /// Closes every channel when the launcher quits.
    NetManager();
    ~NetManager();
    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;

    /// `Codec` is the application's INetworkSerialized; each new channel gets its own.
    template <class Codec>
    Task<std::shared_ptr<TCPChannel>> OnConnectTcpSocket(const std::string& name, const std::string& address,
                                                         std::uint16_t port, Handlers handlers = {}) {
        return Open<TCPChannel>(name, handlers, [&] {
            return std::make_shared<TCPChannel>(address, port, std::make_unique<Codec>());
        });
    }
    template <class Codec>
    Task<std::shared_ptr<KCPChannel>> OnConnectKcpSocket(const std::string& name, int cid,
                                                         const std::string& address, std::uint16_t port,
                                                         Handlers handlers = {}) {
        return Open<KCPChannel>(name, handlers, [&] {
            return std::make_shared<KCPChannel>(cid, address, port, std::make_unique<Codec>());
        });
    }
    template <class Codec>
    Task<std::shared_ptr<Web::WebSocket>> OnConnectWebSocket(const std::string& name, const std::string& url,
                                                             Handlers handlers = {}) {
        return Open<Web::WebSocket>(
            name, handlers, [&] { return std::make_shared<Web::WebSocket>(url, std::make_unique<Codec>()); });
    }

    /// Closes the channel and forgets it; a name never registered finishes at once.
    Task<> CloseConnect(const std::string& name);
    /// The channel of the name, or null.
    std::shared_ptr<IChannel> GetChannel(const std::string& name) const;
    /// Starts closing every channel without waiting; they stay registered. The launcher calls it as it quits.
    void CloseAll();

private:
    template <class Kind>
    Task<std::shared_ptr<Kind>> Open(const std::string& name, const Handlers& handlers,
                                     const std::function<std::shared_ptr<Kind>()>& make) {
        Task<std::shared_ptr<Kind>> opened;
        if (const auto found = channels.find(name); found != channels.end()) {
            auto channel = std::dynamic_pointer_cast<Kind>(found->second);
            if (!channel)
                return Task<std::shared_ptr<Kind>>::FromException(std::make_exception_ptr(std::bad_cast()));
            return Task<std::shared_ptr<Kind>>::FromResult(std::move(channel));
        }
        std::shared_ptr<Kind> channel;
        try {
            channel = make();
        } catch (...) {
            return Task<std::shared_ptr<Kind>>::FromException(std::current_exception());
        }
        channels[name] = channel;
        for (const auto& handler : handlers) channel->AddOutput(handler);
        channel->Connect().ContinueWith([opened, channel](const Task<>& connected) mutable {
            if (connected.IsFaulted()) {
                opened.TrySetException(connected.Exception());
            } else {
                opened.TrySetResult(channel);
            }
        });
        return opened;
    }

    std::map<std::string, std::shared_ptr<IChannel>> channels;
};

}  // namespace Tavrin::Transport
