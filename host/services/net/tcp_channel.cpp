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

#include "engine/core/log.h"
#include "host/services/net/net_loop.h"

namespace Tavrin::Transport {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

namespace {

std::exception_ptr Failure(const std::string& text) { return std::make_exception_ptr(ChannelError(text)); }

}  // namespace

/// The socket side. It lives on the net loop's thread, apart from the send queue, which any thread fills.
class TCPChannel::Stream : public std::enable_shared_from_this<Stream> {
public:
    Stream(TCPChannel& channel, std::string address, std::uint16_t port,
           std::unique_ptr<INetworkSerialized> codec)
        : channel_(&channel),
          address_(std::move(address)),
          port_(port),
          codec_(std::move(codec)),
          received_(kReceiveBufferSize),
          piece_(kReceivePieceSize) {}

    Task<> Connect() {
        if (closed_) return Task<>::FromException(Failure("a closed channel is not connected again"));
        error_code error;
        const auto address = asio::ip::make_address(address_, error);
        if (error) return Task<>::FromException(Failure("not a numeric IP address: " + address_));
        Task<> connected;
        asio::post(NetLoop().context(), [self = shared_from_this(), address, connected] {
            self->socket_.async_connect(tcp::endpoint(address, self->port_), [self,
                                                                              connected](error_code failed) {
                if (failed || self->closed_) {
                    const auto why =
                        Failure(failed ? "cannot connect: " + failed.message() : "closed while connecting");
                    self->OnMain([connected, why](TCPChannel& channel) mutable {
                        connected.TrySetException(why);
                        channel.Notify([why](IChannelHandler& handler, IChannel& on) {
                            handler.HandleException(on, why);
                        });
                    });
                    return;
                }
                self->connected_ = true;
                self->Receive();
                self->OnMain([connected](TCPChannel& channel) mutable {
                    connected.TrySetResult(true);
                    channel.Notify([](IChannelHandler& handler, IChannel& on) { handler.HandleActived(on); });
                });
            });
        });
        return connected;
    }

    Task<> Send(const Message& message) {
        ByteBuf encoded = codec_->Serialized(message);
        if (!connected_) return Task<>::FromException(Failure("the channel is not connected"));
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(
            encoded.GetRaw().begin(), encoded.GetRaw().begin() + encoded.ReadableBytes());
        Task<> sent;
        bool start = false;
        {
            const std::lock_guard lock(sending_mutex_);
            waiting_.push_back({std::move(bytes), sent});
            start = !sending_;
            sending_ = true;
        }
        if (start) asio::post(NetLoop().context(), [self = shared_from_this()] { self->SendNext(); });
        return sent;
    }

    Task<> Close() {
        Task<> closed;
        asio::post(NetLoop().context(),
                   [self = shared_from_this(), closed] { self->Shutdown(closed, nullptr); });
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

    /// Runs `work` on the main thread with the channel, unless the channel has gone by then.
    void OnMain(std::function<void(TCPChannel&)> work) {
        const std::lock_guard lock(channel_mutex_);
        auto owner = channel_ ? channel_->weak_from_this().lock() : nullptr;
        if (!owner) return;
        ToMainThread([self = shared_from_this(), owner = std::move(owner), work = std::move(work)] {
            work(static_cast<TCPChannel&>(*owner));
        });
    }

    void SendNext() {
        Pending next;
        {
            const std::lock_guard lock(sending_mutex_);
            if (waiting_.empty() || closed_) {
                sending_ = false;
                return;
            }
            next = std::move(waiting_.front());
            waiting_.pop_front();
        }
        asio::async_write(
            socket_, asio::buffer(*next.bytes),
            [self = shared_from_this(), next](error_code error, std::size_t) mutable {
                if (error) {
                    const auto why = Failure("cannot send: " + error.message());
                    self->OnMain([sent = next.sent, why](TCPChannel&) mutable { sent.TrySetException(why); });
                    return self->Shutdown({}, why);
                }
                self->OnMain([sent = next.sent](TCPChannel&) mutable { sent.TrySetResult(true); });
                self->SendNext();
            });
    }

    void Receive() {
        socket_.async_read_some(
            asio::buffer(piece_), [self = shared_from_this()](error_code error, std::size_t count) {
                if (self->closed_) return;
                if (error == asio::error::eof || (!error && count == 0)) return self->Shutdown({}, nullptr);
                if (error) return self->Shutdown({}, Failure("cannot receive: " + error.message()));
                if (self->filled_ + static_cast<int>(count) > kReceiveBufferSize) {
                    engine::Log::Info("缓冲池炸了");
                    return self->Shutdown({}, Failure("the peer sent more than the receive buffer holds"));
                }
                std::copy_n(self->piece_.begin(), count, self->received_.begin() + self->filled_);
                self->filled_ += static_cast<int>(count);
                if (!self->CutMessages())
                    return self->Shutdown({}, Failure("the peer sent bytes that are no message"));
                self->Receive();
            });
    }

    /// Hands every whole message at the front of the buffer to the main thread. False for bytes that the
    /// codec calls malformed.
    bool CutMessages() {
        int used = 0;
        while (used < filled_) {
            const int length = codec_->MessageLength(std::span(received_).subspan(
                static_cast<std::size_t>(used), static_cast<std::size_t>(filled_ - used)));
            if (length < 0 || length > filled_ - used) return false;
            if (length == 0) break;
            ByteBuf message(ByteBuf::Bytes(received_.begin() + used, received_.begin() + used + length));
            used += length;
            OnMain([message = std::move(message), codec = codec_](TCPChannel& channel) mutable {
                const Message decoded = codec->Deserialized(message);
                channel.Notify([decoded](IChannelHandler& handler, IChannel& on) {
                    handler.HandleReceive(on, decoded);
                });
            });
        }
        if (used > 0) {
            std::copy(received_.begin() + used, received_.begin() + filled_, received_.begin());
            filled_ -= used;
        }
        return true;
    }

    /// Ends the connection once: a failure first reaches the handlers as an exception; then every handler
    /// hears that the channel closed and is disposed, and sends still waiting fail.
    void Shutdown(std::optional<Task<>> closed, std::exception_ptr why) {
        if (closed_) {
            if (closed) closed->TrySetResult(true);
            return;
        }
        closed_ = true;
        connected_ = false;
        error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        // A closed channel is not connected again: its 10 MiB of received bytes can go.
        received_ = {};
        filled_ = 0;
        std::deque<Pending> dropped;
        {
            const std::lock_guard lock(sending_mutex_);
            dropped.swap(waiting_);
            sending_ = false;
        }
        const bool had_channel = [&] {
            const std::lock_guard lock(channel_mutex_);
            return channel_ != nullptr;
        }();
        if (!had_channel && closed) closed->TrySetResult(true);
        OnMain([why, dropped = std::move(dropped), closed](TCPChannel& channel) mutable {
            const auto gone = Failure("the connection ended before the message was sent");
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
    std::string address_;
    std::uint16_t port_;
    std::shared_ptr<INetworkSerialized> codec_;
    tcp::socket socket_{NetLoop().context()};
    std::atomic<bool> connected_ = false;
    std::atomic<bool> closed_ = false;

    std::mutex sending_mutex_;
    bool sending_ = false;
    std::deque<Pending> waiting_;

    std::vector<std::uint8_t> received_;
    int filled_ = 0;
    std::vector<std::uint8_t> piece_;
};

TCPChannel::TCPChannel(std::string address, std::uint16_t port, std::unique_ptr<INetworkSerialized> codec)
    : stream_(std::make_shared<Stream>(*this, std::move(address), port, std::move(codec))) {}

TCPChannel::~TCPChannel() {
    stream_->Detach();
    stream_->Close();
}

bool TCPChannel::IsConnected() const { return stream_->connected(); }
Task<> TCPChannel::Connect() { return stream_->Connect(); }
Task<> TCPChannel::WriteAndFlush(const Message& message) { return stream_->Send(message); }
Task<> TCPChannel::Close() { return stream_->Close(); }

}  // namespace Tavrin::Transport
