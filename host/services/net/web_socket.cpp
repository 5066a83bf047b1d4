#include "host/services/net/web_socket.h"

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <future>
#include <mutex>

#include "host/services/net/net_loop.h"

namespace Tavrin::Transport::Web {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using asio::ip::tcp;
using boost::system::error_code;

namespace {

constexpr std::size_t kLargestMessage = std::size_t{64} << 20;
constexpr auto kCloseWait = std::chrono::seconds(5);
/// The whole attempt, from the address's look-up to the handshake's answer.
constexpr auto kOpenTime = std::chrono::seconds(10);
constexpr std::string_view kScheme = "ws://";

struct Address {
    std::string host, port, target;
};

Address Parse(const std::string& url) {
    if (!url.starts_with(kScheme)) throw ChannelError("a WebSocket address starts with ws://: " + url);
    const std::string rest = url.substr(kScheme.size());
    const std::size_t slash = std::min(rest.find('/'), rest.size());
    std::string authority = rest.substr(0, slash);
    Address address{authority, "80", slash < rest.size() ? rest.substr(slash) : "/"};
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        address.host = authority.substr(0, colon);
        address.port = authority.substr(colon + 1);
    }
    if (address.host.starts_with('[') && address.host.ends_with(']'))
        address.host = address.host.substr(1, address.host.size() - 2);
    if (address.host.empty()) throw ChannelError("a WebSocket address names a host: " + url);
    return address;
}

}  // namespace

/// The connection. It connects, reads and writes on the net loop's thread; its events go to the channel for
/// as long as the channel lives.
class WebSocket::Client : public std::enable_shared_from_this<Client> {
public:
    explicit Client(WebSocket& owner) : owner_(&owner) {}

    /// Starts the attempt and returns at once; its end reaches the channel as the open event, or as an error
    /// and the close.
    void Connect(const std::string& url) {
        asio::post(NetLoop().context(), [self = shared_from_this(), url] {
            Address address;
            try {
                address = Parse(url);
            } catch (const std::exception& error) {
                return self->Refused(error.what());
            }
            if (self->closing_) return self->Refused("");
            self->deadline_.expires_after(kOpenTime);
            self->deadline_.async_wait([weak = self->weak_from_this()](error_code error) {
                const auto client = weak.lock();
                if (error || !client || client->open_) return;
                client->timed_out_ = true;
                client->Abandon();
            });
            self->resolver_.async_resolve(
                address.host, address.port,
                [self, address](error_code error, const tcp::resolver::results_type& found) {
                    // A step that ended just as the attempt was given up goes no further.
                    if (error || self->closing_ || self->timed_out_) return self->Refused(error.message());
                    asio::async_connect(self->stream_.next_layer(), found,
                                        [self, address](error_code failed, const tcp::endpoint&) {
                                            if (failed || self->closing_ || self->timed_out_)
                                                return self->Refused(failed.message());
                                            self->stream_.read_message_max(kLargestMessage);
                                            self->stream_.binary(true);
                                            self->stream_.async_handshake(
                                                address.host + ":" + address.port, address.target,
                                                [self](error_code refused) { self->Opened(refused); });
                                        });
                });
        });
    }

    /// Sends wait while the attempt runs, and fail once the connection is gone.
    void Send(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::function<void(bool)> done) {
        asio::post(NetLoop().context(),
                   [self = shared_from_this(), bytes = std::move(bytes), done = std::move(done)] {
                       if (self->ended_) return done(false);
                       self->writing_.push_back({bytes, done});
                       if (self->open_ && self->writing_.size() == 1) self->WriteNext();
                   });
    }

    void Close() {
        if (!open_) {
            // An attempt under way is given up; its end still reaches the channel, as a close.
            asio::post(NetLoop().context(), [self = shared_from_this()] {
                if (self->closing_.exchange(true)) return;
                if (!self->open_) return self->Abandon();
                // It opened meanwhile: it closes as any open connection does, without being waited for.
                self->stream_.async_close(websocket::close_code::normal,
                                          [self](error_code) { self->Finish(nullptr); });
            });
            return;
        }
        auto closed = std::make_shared<std::promise<void>>();
        asio::post(NetLoop().context(), [self = shared_from_this(), closed] {
            if (!self->open_ || self->closing_) return closed->set_value();
            self->closing_ = true;
            self->stream_.async_close(websocket::close_code::normal, [self, closed](error_code) {
                self->Finish(nullptr);
                closed->set_value();
            });
        });
        if (closed->get_future().wait_for(kCloseWait) != std::future_status::ready) {
            // The peer does not answer the close: drop the connection instead.
            std::promise<void> dropped;
            asio::post(NetLoop().context(), [self = shared_from_this(), &dropped] {
                error_code ignored;
                beast::get_lowest_layer(self->stream_).close(ignored);
                self->Finish(nullptr);
                dropped.set_value();
            });
            dropped.get_future().wait();
        }
    }

    bool connected() const { return open_; }

    void Detach() {
        const std::lock_guard lock(owner_mutex_);
        owner_ = nullptr;
    }

private:
    struct Outgoing {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        std::function<void(bool)> done;
    };

    void Event(std::function<void(WebSocket&)> event) {
        const std::lock_guard lock(owner_mutex_);
        if (owner_) event(*owner_);
    }

    /// Stops whatever the attempt is waiting for, so that it ends at once.
    void Abandon() {
        error_code ignored;
        resolver_.cancel();
        beast::get_lowest_layer(stream_).close(ignored);
    }

    void Opened(error_code refused) {
        deadline_.cancel();
        if (refused) return Refused(refused.message());
        if (closing_ || timed_out_) {
            // Given up while the handshake's answer was on its way: the connection is let go unused.
            error_code ignored;
            beast::get_lowest_layer(stream_).close(ignored);
            return Refused("");
        }
        open_ = true;
        Event([](WebSocket& on) { on.OnConnectCompletion(); });
        if (!writing_.empty()) WriteNext();
        Read();
    }

    /// The attempt's end without a connection, reported once: as the close alone when the channel gave it
    /// up, else as the reason and the close. Sends that waited for it fail.
    void Refused(const std::string& reason) {
        if (ended_.exchange(true)) return;
        for (auto& outgoing : std::exchange(writing_, {})) outgoing.done(false);
        const auto why = closing_ ? nullptr
                                  : ChannelFailure("cannot open the WebSocket: " +
                                                   (timed_out_ ? std::string("no answer within ") +
                                                                     std::to_string(kOpenTime.count()) + " s"
                                                               : reason));
        Event([why](WebSocket& on) {
            if (why) on.OnWebSocketCrashErrord(why);
            on.OnWebSocketClosed();
        });
    }

    void Read() {
        stream_.async_read(incoming_, [self = shared_from_this()](error_code error, std::size_t) {
            if (error) {
                const bool expected = self->closing_ || error == websocket::error::closed;
                return self->Finish(expected ? nullptr
                                             : ChannelFailure("the WebSocket failed: " + error.message()));
            }
            const auto data = self->incoming_.cdata();
            std::vector<std::uint8_t> bytes(static_cast<const std::uint8_t*>(data.data()),
                                            static_cast<const std::uint8_t*>(data.data()) + data.size());
            self->incoming_.consume(self->incoming_.size());
            bool room = false;
            self->Event([&](WebSocket& on) {
                room = on.OnWebSocketRecvied(std::move(bytes), [weak = self->weak_from_this()] {
                    if (const auto client = weak.lock())
                        asio::post(NetLoop().context(), [client] { client->Resume(); });
                });
            });
            if (room) return self->Read();
            self->paused_ = true;
        });
    }

    /// Reading goes on once the main thread has made room.
    void Resume() {
        if (!paused_ || !open_) return;
        paused_ = false;
        Read();
    }

    void WriteNext() {
        stream_.async_write(asio::buffer(*writing_.front().bytes), [self = shared_from_this()](
                                                                       error_code error, std::size_t) {
            const auto done = std::move(self->writing_.front().done);
            self->writing_.pop_front();
            done(!error);
            if (error)
                return self->Finish(ChannelFailure("cannot send on the WebSocket: " + error.message()));
            if (!self->writing_.empty()) self->WriteNext();
        });
    }

    /// The connection's end, reported once: sends still waiting fail.
    void Finish(std::exception_ptr why) {
        if (!open_.exchange(false)) return;
        ended_ = true;
        for (auto& outgoing : std::exchange(writing_, {})) outgoing.done(false);
        Event([why](WebSocket& on) {
            if (why) on.OnWebSocketCrashErrord(why);
            on.OnWebSocketClosed();
        });
    }

    std::mutex owner_mutex_;
    WebSocket* owner_;
    tcp::resolver resolver_{NetLoop().context()};
    asio::steady_timer deadline_{NetLoop().context()};
    websocket::stream<tcp::socket> stream_{NetLoop().context()};
    beast::flat_buffer incoming_;
    std::deque<Outgoing> writing_;
    std::atomic<bool> open_ = false;
    std::atomic<bool> ended_ = false;  ///< The attempt failed or the connection has closed.
    std::atomic<bool> closing_ = false;
    bool timed_out_ = false;
    bool paused_ = false;  ///< Reading waits for the main thread to take what the channel holds.
};

WebSocket::WebSocket(std::string url, std::unique_ptr<INetworkSerialized> codec)
    : url(std::move(url)), serialized(std::move(codec)) {}

WebSocket::~WebSocket() {  // NOLINT(bugprone-exception-escape): as its declaration says
    if (_websocket) {
        _websocket->Detach();
        _websocket->Close();
    }
}

bool WebSocket::IsConnected() const { return _websocket && _websocket->connected(); }

Task<> WebSocket::Connect() {
    // An attempt still under way is given up for this one, and so it has ended.
    if (taskCompletionSource) taskCompletionSource->TryCompletion();
    taskCompletionSource = std::make_shared<TaskCompletionSource>();
    if (_websocket) {
        _websocket->Detach();
        _websocket->Close();
    }
    _websocket = std::make_shared<Client>(*this);
    _websocket->Connect(url);
    return taskCompletionSource->task();
}

Task<> WebSocket::WriteAndFlush(const Message& message) {
    if (!_websocket) return Task<>::FromException(ChannelFailure("the WebSocket was never connected"));
    ByteBuf encoded;
    try {
        encoded = serialized->Serialized(message);
    } catch (...) {
        return Task<>::FromException(std::current_exception());  // The codec refused the message.
    }
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(encoded.GetRaw()));
    Task<> sent;
    _websocket->Send(std::move(bytes), [sent](bool ok) mutable {
        ToMainThread([sent, ok]() mutable {
            if (ok) {
                sent.TrySetResult(true);
            } else {
                sent.TrySetException(ChannelFailure("the WebSocket could not send the message"));
            }
        });
    });
    return sent;
}

Task<Message> WebSocket::WriteAndFlush(std::type_index reply, const Message& message) {
    Task<Message> answer;
    waitingList[reply].push_back(answer);
    WriteAndFlush(message).ContinueWith([answer](const Task<>& sent) mutable {
        if (!sent.IsFaulted()) return;
        // The request never left, so no reply will come for it.
        answer.TrySetException(sent.Exception());
    });
    return answer;
}

Task<> WebSocket::Close() {
    if (_websocket) _websocket->Close();
    return Task<>::FromResult(true);
}

void WebSocket::OnConnectCompletion() {
    OnMainThread([this] {
        EndAttempt();
        // In the same pass, so that the activation comes before anything received on the connection.
        for (const auto& handler : handlers()) handler->HandleActived(*this);
    });
}

void WebSocket::OnWebSocketCrashErrord(std::exception_ptr error) {
    OnMainThread([this, error] { FailWaiting(error); });
    Notify([error](IChannelHandler& handler, IChannel& on) { handler.HandleException(on, error); });
}

bool WebSocket::OnWebSocketRecvied(std::vector<std::uint8_t> bytes, std::function<void()> resume) {
    const std::size_t size = bytes.size();
    return OnReceived(
        [this, bytes = std::move(bytes)]() mutable {
            ByteBuf buf(std::move(bytes));
            const std::optional<Message> received = DecodeOrReport(*serialized, buf);
            if (!received) return;
            const Message& decoded = *received;
            if (const auto waiting = waitingList.find(std::type_index(decoded.type()));
                waiting != waitingList.end()) {
                const auto answers = std::move(waiting->second);
                waitingList.erase(waiting);
                // A request whose send failed has finished already: the reply is not its, and with no other
                // request waiting the message is the handlers'.
                bool answered = false;
                for (auto answer : answers) answered |= answer.TrySetResult(decoded);
                if (answered) return;
            }
            for (const auto& handler : handlers()) handler->HandleReceive(*this, decoded);
        },
        size, std::move(resume));
}

void WebSocket::OnWebSocketClosed() {
    OnMainThread([this] {
        FailWaiting(ChannelFailure("the WebSocket closed before the reply came"));
        EndAttempt();
    });
    Notify([](IChannelHandler& handler, IChannel& on) { handler.HandleInactived(on); });
}

void WebSocket::EndAttempt() {
    if (taskCompletionSource) taskCompletionSource->TryCompletion();
    taskCompletionSource.reset();
}

void WebSocket::FailWaiting(std::exception_ptr why) {
    for (auto& [type, answers] : std::exchange(waitingList, {}))
        for (auto& answer : answers) answer.TrySetException(why);
}

}  // namespace Tavrin::Transport::Web
