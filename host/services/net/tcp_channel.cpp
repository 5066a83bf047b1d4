#include "host/services/net/tcp_channel.h"

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <deque>
#include <mutex>
#include <optional>

#include "host/core/client_console.h"
#include "host/services/net/net_loop.h"

namespace Tavrin::Transport {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

/// The socket side. It lives on the net loop's thread, apart from the send queue, which any thread fills.
class TCPChannel::Stream : public std::enable_shared_from_this<Stream> {
public:
    Stream(TCPChannel& channel, std::string address, std::uint16_t port,
           std::unique_ptr<INetworkSerialized> codec)
        : channel_(&channel),
          address(std::move(address)),
          port(port),
          serialized(std::move(codec)),
          recv(kReceiveBufferSize),
          recvieCache(kReceivePieceSize) {}

    Task<> Connect() {
        if (closed_) return Task<>::FromException(ChannelFailure("a closed channel is not connected again"));
        error_code error;
        const auto parsed = asio::ip::make_address(address, error);
        if (error) return Task<>::FromException(ChannelFailure("not a numeric IP address: " + address));
        Task<> connected;
        asio::post(NetLoop().context(), [self = shared_from_this(), parsed, connected] {
            self->_socket.async_connect(
                tcp::endpoint(parsed, self->port),
                [self, connected](error_code failed) { self->ContentCompletion(failed, connected); });
        });
        return connected;
    }

    Task<> Send(const Message& message) {
        ByteBuf encoded;
        try {
            encoded = serialized->Serialized(message);
        } catch (...) {
            return Task<>::FromException(std::current_exception());  // The codec refused the message.
        }
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(
            encoded.GetRaw().begin(), encoded.GetRaw().begin() + encoded.ReadableBytes());
        Task<> sent;
        bool start = false;
        {
            // Tested under the queue's lock, which the end of the connection takes after it has marked the
            // channel closed: a send is either refused here or failed there, never left waiting.
            const std::lock_guard lock(sending_mutex_);
            if (!connected_ || closed_)
                return Task<>::FromException(ChannelFailure("the channel is not connected"));
            waitingSending.push_back({std::move(bytes), sent});
            start = !isSended;
            isSended = true;
        }
        if (start) asio::post(NetLoop().context(), [self = shared_from_this()] { self->OnStartSend(); });
        return sent;
    }

    Task<> Close() {
        Task<> closed;
        asio::post(NetLoop().context(),
                   [self = shared_from_this(), closed] { self->DisConntentCompletion(closed, nullptr); });
        return closed;
    }

    bool connected() const { return connected_; }

    /// The channel is going: nothing reaches it after this.
    void Detach() {
        const std::lock_guard lock(channel_mutex_);
        channel_ = nullptr;
    }

private:
    struct Pending {
        std::shared_ptr<std::vector<std::uint8_t>> bytes;
        Task<> sent;
    };

    /// Runs `work` on the main thread with the channel, unless the channel has gone by then. False when it
    /// has gone.
    ///
    /// The hold on the channel that this thread takes goes with the work, so that this thread never lets go
    /// of the channel's last hold: the channel's destructor would then run here, under `channel_mutex_`,
    /// which it takes too, and stop the net loop for every channel.
    bool OnMain(std::function<void(TCPChannel&)> work) {
        const std::lock_guard lock(channel_mutex_);
        auto owner = channel_ ? channel_->weak_from_this().lock() : nullptr;
        if (!owner) return false;
        auto& channel = static_cast<TCPChannel&>(*owner);
        channel.OnMainThread(
            [owner = std::move(owner), work = std::move(work)] { work(static_cast<TCPChannel&>(*owner)); });
        return true;
    }

    /// Hands one received message to the main thread, where it is decoded and reaches the handlers. False
    /// when the channel holds as much as it may: receiving then waits until it has room again.
    bool Deliver(ByteBuf message, std::size_t length) {
        const std::lock_guard lock(channel_mutex_);
        auto owner = channel_ ? channel_->weak_from_this().lock() : nullptr;
        if (!owner) return false;
        auto& channel = static_cast<TCPChannel&>(*owner);
        // The hold goes with the work, as in OnMain.
        return channel.OnReceived(
            [owner = std::move(owner), message = std::move(message), codec = serialized]() mutable {
                auto& channel = static_cast<TCPChannel&>(*owner);
                const std::optional<Message> decoded = channel.DecodeOrReport(*codec, message);
                if (!decoded) return;
                for (const auto& handler : channel.handlers()) handler->HandleReceive(channel, *decoded);
            },
            length,
            [self = shared_from_this()] { asio::post(NetLoop().context(), [self] { self->Resume(); }); });
    }

    void ContentCompletion(error_code failed, Task<> connected) {
        if (failed || closed_) {
            const auto why =
                ChannelFailure(failed ? "cannot connect: " + failed.message() : "closed while connecting");
            OnMain([connected, why](TCPChannel& channel) mutable {
                connected.TrySetException(why);
                channel.Notify(
                    [why](IChannelHandler& handler, IChannel& on) { handler.HandleException(on, why); });
            });
            return;
        }
        connected_ = true;
        // The handlers hear of the connection in the same pass as the task finishes, before anything it
        // receives: a peer may speak first.
        OnMain([connected](TCPChannel& channel) mutable {
            connected.TrySetResult(true);
            for (const auto& handler : channel.handlers()) handler->HandleActived(channel);
        });
        OnBeginRecvie();
    }

    /// Starts the first queued send, or marks that none is in flight when the queue is empty.
    void OnStartSend() {
        Pending next;
        {
            const std::lock_guard lock(sending_mutex_);
            if (waitingSending.empty() || closed_) {
                isSended = false;
                return;
            }
            isSended = true;
            next = std::move(waitingSending.front());
            waitingSending.pop_front();
        }
        asio::async_write(_socket, asio::buffer(*next.bytes),
                          [self = shared_from_this(), next](error_code error, std::size_t) {
                              self->SendCompletion(error, next);
                          });
    }

    void SendCompletion(error_code error, const Pending& done) {
        if (error) {
            const auto why = ChannelFailure("cannot send: " + error.message());
            OnMain([sent = done.sent, why](TCPChannel&) mutable { sent.TrySetException(why); });
            return DisConntentCompletion({}, why);
        }
        OnMain([sent = done.sent](TCPChannel&) mutable { sent.TrySetResult(true); });
        OnStartSend();
    }

    void OnBeginRecvie() {
        _socket.async_read_some(asio::buffer(recvieCache),
                                [self = shared_from_this()](error_code error, std::size_t count) {
                                    self->RecvieData(error, count);
                                });
    }

    void RecvieData(error_code error, std::size_t count) {
        if (closed_) return;
        if (error == asio::error::eof || (!error && count == 0)) return DisConntentCompletion({}, nullptr);
        if (error) return DisConntentCompletion({}, ChannelFailure("cannot receive: " + error.message()));
        if (recv_end_index + static_cast<int>(count) > kReceiveBufferSize) {
            Client::Console::WriteLine(std::string("缓冲池炸了"));
            return DisConntentCompletion({},
                                         ChannelFailure("the peer sent more than the receive buffer holds"));
        }
        std::copy_n(recvieCache.begin(), count, recv.begin() + recv_end_index);
        recv_end_index += static_cast<int>(count);
        bool room = true;
        if (!CutMessages(room))
            return DisConntentCompletion({}, ChannelFailure("the peer sent bytes that are no message"));
        if (room) return OnBeginRecvie();
        paused_ = true;
    }

    /// Receiving goes on once the main thread has made room.
    void Resume() {
        if (closed_ || !paused_) return;
        paused_ = false;
        OnBeginRecvie();
    }

    /// Hands every whole message at the front of the buffer to the main thread; `room` turns false once the
    /// channel holds as much as it may. False for bytes that the codec calls malformed.
    bool CutMessages(bool& room) {
        int used = 0;
        while (used < recv_end_index) {
            const int length = serialized->MessageLength(std::span(recv).subspan(
                static_cast<std::size_t>(used), static_cast<std::size_t>(recv_end_index - used)));
            if (length < 0 || length > recv_end_index - used) return false;
            if (length == 0) break;
            ByteBuf message(ByteBuf::Bytes(recv.begin() + used, recv.begin() + used + length));
            used += length;
            room = Deliver(std::move(message), static_cast<std::size_t>(length)) && room;
        }
        if (used > 0) {
            std::copy(recv.begin() + used, recv.begin() + recv_end_index, recv.begin());
            recv_end_index -= used;
        }
        return true;
    }

    /// Ends the connection once: a failure first reaches the handlers as an exception; then every handler
    /// hears that the channel closed and is disposed, and sends still waiting fail.
    void DisConntentCompletion(std::optional<Task<>> closed, std::exception_ptr why) {
        if (closed_) {
            // A connection that ended already still finishes its close where its waiters are: on the main
            // thread, as the first ending did.
            if (closed && !OnMain([closed = *closed](TCPChannel&) mutable { closed.TrySetResult(true); }))
                closed->TrySetResult(true);
            return;
        }
        closed_ = true;
        connected_ = false;
        error_code ignored;
        _socket.shutdown(tcp::socket::shutdown_both, ignored);
        _socket.close(ignored);
        // A closed channel is not connected again: its 10 MiB of received bytes can go.
        recv = {};
        recv_end_index = 0;
        std::deque<Pending> dropped;
        {
            const std::lock_guard lock(sending_mutex_);
            dropped.swap(waitingSending);
            isSended = false;
        }
        const bool had_channel = [&] {
            const std::lock_guard lock(channel_mutex_);
            return channel_ != nullptr;
        }();
        if (!had_channel && closed) closed->TrySetResult(true);
        OnMain([why, dropped = std::move(dropped), closed](TCPChannel& channel) mutable {
            const auto gone = ChannelFailure("the connection ended before the message was sent");
            for (auto& pending : dropped) pending.sent.TrySetException(gone);
            if (why)
                channel.Notify(
                    [why](IChannelHandler& handler, IChannel& on) { handler.HandleException(on, why); });
            // The handlers that hear of the end are disposed and leave the list; any added later stay.
            channel.OnMainThread([&channel] {
                const auto told = channel.handlers();
                for (const auto& handler : told) {
                    handler->HandleInactived(channel);
                    handler->Dispose();
                }
                for (const auto& handler : told) channel.RemoveOutput(handler);
            });
            if (closed) closed->TrySetResult(true);
        });
    }

    std::mutex channel_mutex_;
    TCPChannel* channel_;
    std::string address;
    std::uint16_t port;
    std::shared_ptr<INetworkSerialized> serialized;
    tcp::socket _socket{NetLoop().context()};
    std::atomic<bool> connected_ = false;
    std::atomic<bool> closed_ = false;

    std::mutex sending_mutex_;
    bool isSended = false;  ///< A send is in flight.
    std::deque<Pending> waitingSending;

    std::vector<std::uint8_t> recv;
    int recv_end_index = 0;
    bool paused_ = false;  ///< Receiving waits for the main thread to take what the channel holds.
    std::vector<std::uint8_t> recvieCache;  ///< Each receive fills it; its bytes are copied out at once.
};

TCPChannel::TCPChannel(std::string address, std::uint16_t port, std::unique_ptr<INetworkSerialized> codec)
    : stream_(std::make_shared<Stream>(*this, std::move(address), port, std::move(codec))) {}

TCPChannel::~TCPChannel() {  // NOLINT(bugprone-exception-escape): as its declaration says
    stream_->Detach();
    stream_->Close();
}

bool TCPChannel::IsConnected() const { return stream_->connected(); }
Task<> TCPChannel::Connect() { return stream_->Connect(); }
Task<> TCPChannel::WriteAndFlush(const Message& message) { return stream_->Send(message); }
Task<> TCPChannel::Close() { return stream_->Close(); }

}  // namespace Tavrin::Transport
