#include "host/services/net/channel.h"

#include <algorithm>

#include "host/core/client_tools.h"
#include "host/services/net/channel_inbox.h"

namespace Tavrin::Transport {

void IChannel::AddOutput(std::shared_ptr<IChannelHandler> handler) {
    handlers_.push_back(std::move(handler));
}

void IChannel::RemoveOutput(const std::shared_ptr<IChannelHandler>& handler) {
    if (const auto found = std::find(handlers_.begin(), handlers_.end(), handler); found != handlers_.end())
        handlers_.erase(found);
}

Task<Message> IChannel::WriteAndFlush(std::type_index, const Message&) {
    return Task<Message>::FromException(NotImplemented());
}

IChannel::IChannel() : inbox_(std::make_shared<ChannelInbox>()) {}

IChannel::~IChannel() = default;

void IChannel::Notify(std::function<void(IChannelHandler&, IChannel&)> event) {
    OnMainThread([this, event = std::move(event)] {
        // A copy: a handler may add or remove handlers, or close the channel, while it is called.
        for (const auto& handler : std::vector(handlers_)) event(*handler, *this);
    });
}

void IChannel::OnMainThread(std::function<void()> work) { Hand(std::move(work), false, 0, nullptr); }

bool IChannel::OnReceived(std::function<void()> work, std::size_t bytes, std::function<void()> resume) {
    return Hand(std::move(work), true, bytes, std::move(resume));
}

bool IChannel::Hand(std::function<void()> work, bool received, std::size_t bytes,
                    std::function<void()> resume) {
    // A socket thread may report while the channel is being destroyed: then there is nobody to tell.
    auto self = weak_from_this().lock();
    if (!self) return false;
    return inbox_->Add([self = std::move(self), work = std::move(work)] { work(); }, received, bytes,
                       std::move(resume));
}

bool IChannel::ReceiveHeld() const { return inbox_->held(); }

std::optional<Message> IChannel::DecodeOrReport(INetworkSerialized& codec, ByteBuf& bytes) {
    try {
        return codec.Deserialized(bytes);
    } catch (...) {
        const auto why = std::current_exception();
        for (const auto& handler : handlers()) handler->HandleException(*this, why);
        return std::nullopt;
    }
}

void ToMainThread(std::function<void()> work) {
    Client::Tools::RunningInMainThread(Client::Tools::Callback(std::move(work)));
}

std::exception_ptr ChannelFailure(const std::string& text) {
    return std::make_exception_ptr(ChannelError(text));
}

std::exception_ptr NotImplemented() {
    return ChannelFailure("this channel cannot wait for a reply of a type");
}

}  // namespace Tavrin::Transport
