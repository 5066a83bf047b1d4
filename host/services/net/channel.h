#pragma once

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <typeindex>
#include <vector>

#include "host/services/net/byte_buf.h"
#include "host/services/net/task.h"

namespace Tavrin::Transport {

/// A decoded message: whatever object the application's codec makes. It is never empty.
using Message = std::any;

class IChannel;
class ChannelInbox;

/// Receives a channel's events, always on the main thread.
class IChannelHandler {
public:
    virtual ~IChannelHandler() = default;
    virtual void HandleActived(IChannel& channel) = 0;
    virtual void HandleInactived(IChannel& channel) = 0;
    virtual void HandleReceive(IChannel& channel, const Message& message) = 0;
    virtual void HandleException(IChannel& channel, std::exception_ptr error) = 0;
    virtual void Dispose() {}
};

/// The application's codec between messages and their bytes.
class INetworkSerialized {
public:
    virtual ~INetworkSerialized() = default;
    /// One received message's bytes, reader index 0, writer index at the end. Runs on the main thread.
    virtual Message Deserialized(ByteBuf& buf) = 0;
    /// Exactly the bytes of one message: reader index 0, writer index at the capacity. Runs on the sender's
    /// thread.
    virtual ByteBuf Serialized(const Message& message) = 0;
    /// How many of the bytes at the front of a stream make its next whole message, 0 while they are
    /// incomplete, or below 0 for bytes that are no message. A stream has no boundaries of its own, so only
    /// the TCP channel asks, on its socket thread. The bytes are all one message unless a codec says
    /// otherwise.
    virtual int MessageLength(std::span<const std::uint8_t> received) {
        return static_cast<int>(received.size());
    }
};

/// What a channel is refused for: it is not open, a send failed, it was closed under a waiting request.
class ChannelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A named, message-oriented connection. Its events reach its handlers on the main thread, in the order they
/// were added, walking the list as it stands when the event is delivered.
///
/// What a channel hands to the main thread waits in a queue of its own (ChannelInbox), which a frame takes a
/// bounded number of entries from, so that a peer that streams small messages cannot make a frame long. Past
/// a bounded number of received messages or bytes the channel stops reading until the main thread has taken
/// half of them, so that a peer cannot make it hold more.
class IChannel : public std::enable_shared_from_this<IChannel> {
public:
    IChannel();
    virtual ~IChannel();

    virtual bool IsConnected() const = 0;
    virtual Task<> Connect() = 0;
    /// Appends, duplicates included. Main thread only, like RemoveOutput.
    void AddOutput(std::shared_ptr<IChannelHandler> handler);
    /// Removes the first occurrence; a handler not in the list is ignored.
    void RemoveOutput(const std::shared_ptr<IChannelHandler>& handler);
    virtual Task<> WriteAndFlush(const Message& message) = 0;
    /// Sends, then finishes with the next received message of exactly type T.
    template <class T>
    Task<T> WriteAndFlush(const Message& message);
    virtual Task<> Close() = 0;

    std::vector<std::shared_ptr<IChannelHandler>> handlers() const { return handlers_; }

protected:
    /// The untyped form of the typed request; only the WebSocket channel answers it.
    virtual Task<Message> WriteAndFlush(std::type_index reply, const Message& message);

    /// Calls `event` on every handler, on the main thread, behind everything the channel handed over before.
    void Notify(std::function<void(IChannelHandler&, IChannel&)> event);
    /// Runs `work` on the main thread, behind everything the channel handed over before, keeping the channel
    /// alive until then.
    void OnMainThread(std::function<void()> work);
    /// As OnMainThread, for the work of `bytes` received bytes. False once the channel holds as much for the
    /// main thread as it may: its reader should then stop, and `resume` is called on the main thread once
    /// there is room again.
    bool OnReceived(std::function<void()> work, std::size_t bytes, std::function<void()> resume);
    /// True while the channel holds as much for the main thread as it may.
    bool ReceiveHeld() const;
    /// Decodes one received message, on the main thread. Bytes the codec cannot read are the peer's fault,
    /// not the launcher's: the handlers hear of them at once, the frame goes on, and nothing is returned.
    std::optional<Message> DecodeOrReport(INetworkSerialized& codec, ByteBuf& bytes);

private:
    bool Hand(std::function<void()> work, bool received, std::size_t bytes, std::function<void()> resume);

    std::vector<std::shared_ptr<IChannelHandler>> handlers_;
    std::shared_ptr<ChannelInbox> inbox_;
};

template <class T>
Task<T> IChannel::WriteAndFlush(const Message& message) {
    Task<T> typed;
    WriteAndFlush(std::type_index(typeid(T)), message)
        .ContinueWith([typed](const Task<Message>& reply) mutable {
            if (reply.IsFaulted()) {
                typed.TrySetException(reply.Exception());
            } else {
                typed.TrySetResult(std::any_cast<T>(reply.Result()));
            }
        });
    return typed;
}

/// A ChannelError, ready to fail a task or to reach the handlers.
std::exception_ptr ChannelFailure(const std::string& text);

/// The failure of a typed request on a channel that cannot pair replies with requests.
std::exception_ptr NotImplemented();

/// Hands work from any thread to the frame hub's main-thread queue.
void ToMainThread(std::function<void()> work);

}  // namespace Tavrin::Transport
