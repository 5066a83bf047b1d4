#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "host/core/entity_manager.h"
#include "host/services/net/client_network.h"

namespace Tavrin::Transport {

enum class NetworkType { TCP = 0, KCP = 1, WEB = 2, None = 3 };

/// Which channel an entity's network component uses, given among the data it is added with.
struct NetworkOptions {
    NetworkOptions(std::string name, NetworkType type, std::string address, std::uint16_t port, int cid)
        : type(type), address(std::move(address)), port(port), name(std::move(name)), cid(cid) {}
    void Dispose() {}

    NetworkType type;
    std::string address;  ///< A numeric address for TCP and KCP, the URL for a WebSocket.
    std::uint16_t port;
    std::string name;
    int cid;
};

/// A component that gives its entity a named channel: the one registered under the name, or a new one it
/// opens. A derived component hears the channel's events through the four Handle operations. Several
/// components may share a channel; removing one leaves the channel open.
class NetworkComponentBase : public Game::EntityComponent {
public:
    ~NetworkComponentBase() override;

    void Dispose() override;
    /// Sends through the channel, when there is one; how the send went is not reported.
    void WriteAndFlush(const Message& message);

    virtual void HandleActived() {}
    virtual void HandleInactived() {}
    virtual void HandleReceive(const Message&) {}
    /// Logs the error.
    virtual void HandleException(std::exception_ptr ex);

    std::shared_ptr<IChannel> channel;

    NetworkType type = NetworkType::None;
    std::string address;
    std::uint16_t port = 0;
    std::string name;
    int cid = 0;

protected:
    using Opener = std::function<Task<std::shared_ptr<IChannel>>(const NetworkOptions&)>;
    /// Reads the options, then takes or opens the channel and attaches to it.
    void Start(const Objects& dataList, const Opener& open);

private:
    class MessageHandle;
    void Attach(std::shared_ptr<IChannel> opened);

    std::shared_ptr<MessageHandle> messageHandle;
    /// Cleared when the component goes, so that a channel that opens later finds nobody.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// `Codec` is the application's INetworkSerialized, used when the component has to open the channel.
template <class Codec>
class NetworkComponent : public NetworkComponentBase {
public:
    void Awake(const Objects& dataList) override {
        Start(dataList, [](const NetworkOptions& options) -> Task<std::shared_ptr<IChannel>> {
            switch (options.type) {
                case NetworkType::TCP:
                    return Widen(Client::Network::OnConnectTcpSocket<Codec>(options.name, options.address,
                                                                            options.port));
                case NetworkType::KCP:
                    return Widen(Client::Network::OnConnectKcpSocket<Codec>(options.name, options.cid,
                                                                            options.address, options.port));
                case NetworkType::WEB:
                    return Widen(Client::Network::OnConnectWebSocket<Codec>(options.name, options.address));
                case NetworkType::None:
                    break;
            }
            return Task<std::shared_ptr<IChannel>>::FromResult(nullptr);
        });
    }

private:
    template <class Kind>
    static Task<std::shared_ptr<IChannel>> Widen(const Task<std::shared_ptr<Kind>>& opened) {
        Task<std::shared_ptr<IChannel>> wide;
        opened.ContinueWith([wide](const Task<std::shared_ptr<Kind>>& done) mutable {
            if (done.IsFaulted()) {
                wide.TrySetException(done.Exception());
            } else {
                wide.TrySetResult(done.Result());
            }
        });
        return wide;
    }
};

}  // namespace Tavrin::Transport
