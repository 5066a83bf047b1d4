#include "host/services/net/network_component.h"

#include "host/core/client_console.h"

namespace Tavrin::Transport {

/// The component's handler on the channel: it passes each event on, without the channel.
class NetworkComponentBase::MessageHandle : public IChannelHandler {
public:
    explicit MessageHandle(NetworkComponentBase* component) : networkComponent(component) {}

    void HandleActived(IChannel&) override {
        if (networkComponent) networkComponent->HandleActived();
    }
    void HandleInactived(IChannel&) override {
        if (networkComponent) networkComponent->HandleInactived();
    }
    void HandleReceive(IChannel&, const Message& message) override {
        if (networkComponent) networkComponent->HandleReceive(message);
    }
    void HandleException(IChannel&, std::exception_ptr ex) override {
        if (networkComponent) networkComponent->HandleException(ex);
    }
    void Dispose() override { networkComponent = nullptr; }

    NetworkComponentBase* networkComponent;
};

NetworkComponentBase::~NetworkComponentBase() { NetworkComponentBase::Dispose(); }

void NetworkComponentBase::Start(const Objects& dataList, const Opener& open) {
    if (dataList.empty()) return;
    const NetworkOptions* options = nullptr;
    for (const Value& element : dataList)
        if ((options = element.TryGet<NetworkOptions>())) break;
    if (!options) {
        Client::Console::WriteError(std::string("not set network options"));
        return;
    }
    type = options->type;
    address = options->address;
    port = options->port;
    cid = options->cid;
    name = options->name;
    if (auto existing = Client::Network::GetChannel(name)) return Attach(std::move(existing));
    if (type == NetworkType::None) return;
    open(*options).ContinueWith([this, alive = alive_](const Task<std::shared_ptr<IChannel>>& opened) {
        if (!*alive) return;  // Gone while the channel opened.
        // A channel that never opened is the start-up's own failure, not an event of a channel: it is
        // logged, and the component stays without a channel.
        if (opened.IsFaulted()) return Client::Console::WriteError(opened.Exception());
        Attach(opened.Result());
    });
}

void NetworkComponentBase::Attach(std::shared_ptr<IChannel> opened) {
    channel = std::move(opened);
    if (!channel) return;
    messageHandle = std::make_shared<MessageHandle>(this);
    channel->AddOutput(messageHandle);
}

void NetworkComponentBase::Dispose() {
    *alive_ = false;
    entity = nullptr;
    if (channel && messageHandle) channel->RemoveOutput(messageHandle);
    if (messageHandle) messageHandle->networkComponent = nullptr;
    channel = nullptr;
    messageHandle = nullptr;
}

void NetworkComponentBase::WriteAndFlush(const Message& message) {
    if (channel) (void)channel->WriteAndFlush(message);
}

void NetworkComponentBase::HandleException(std::exception_ptr ex) { Client::Console::WriteError(ex); }

}  // namespace Tavrin::Transport
