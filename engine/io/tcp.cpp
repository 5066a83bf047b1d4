/*
 * Runs TCP connections and listeners on an event loop. TcpStream and TcpListener are handles that
 * pass their calls to a Socket or an Acceptor on the loop's thread; each pending operation holds a
 * shared pointer to that object, so it can outlive its handle. A Socket keeps one read pending and
 * at most one write, while further bytes gather in a second buffer. Destroying a handle silences
 * its handlers and closes the socket, which ends the pending operations and so frees the object.
 */
#include "engine/io/tcp.h"

#include <array>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include "engine/io/guarded_call.h"
#include "engine/io/io_error.h"

namespace engine::io {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;
using namespace std::chrono_literals;

constexpr std::size_t kReadBufferSize = 32 * 1024;
// Applies to the bytes behind the current write; those in the write itself are not counted.
constexpr std::size_t kMaxUnsentBytes = 64 * 1024 * 1024;
constexpr auto kLinger = 2s;  ///< How long a closed stream still tries to deliver what was sent.
constexpr auto kAcceptRetryDelay = 100ms;

// Throws a system_error when the text is not an IP address; for a listener, the constructor turns
// that into an IoError.
tcp::endpoint ToAsio(const Endpoint& endpoint) {
    return {asio::ip::make_address(endpoint.address), endpoint.port};
}

/// Listens on `local`. Told every IPv6 address, it hears IPv4 peers too, whatever the system's default, as
/// every address is what it is told.
tcp::acceptor Listen(asio::io_context& context, const tcp::endpoint& local) {
    tcp::acceptor acceptor(context, local.protocol());
    // Lets a restarted listener take its port again while old connections on it are still winding
    // down.
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    // The option must be set before bind. A specific IPv6 address keeps the system's default.
    if (local.address().is_v6() && local.address().is_unspecified())
        acceptor.set_option(asio::ip::v6_only(false));
    acceptor.bind(local);
    acceptor.listen();
    return acceptor;
}

}  // namespace

/// Touched on the loop's thread only, and kept alive by its pending operations.
class TcpStream::Socket : public std::enable_shared_from_this<Socket> {
public:
    // The timer shares the socket's executor, so its handler runs on the same loop.
    explicit Socket(tcp::socket socket) : socket_(std::move(socket)), linger_(socket_.get_executor()) {}

    void Connect(const std::vector<Endpoint>& endpoints, TcpHandlers handlers) {
        handlers_ = std::move(handlers);
        std::vector<tcp::endpoint> targets;
        for (const Endpoint& endpoint : endpoints) targets.push_back(ToAsio(endpoint));
        asio::async_connect(socket_, targets,
                            [self = shared_from_this()](error_code error, const tcp::endpoint&) {
                                // End closes the socket before it reports, and stays quiet when
                                // the stream was destroyed while connecting.
                                if (error) return self->End(self->handlers_.on_connect_fail);
                                if (self->silenced_) return;
                                // Comes before on_connect, so bytes queued during the connection
                                // attempt start to leave first and a Send from the handler finds
                                // the stream ready.
                                self->Begin();
                                GuardedCall(self->handlers_.on_connect);
                            });
    }

    // Until this runs, an accepted stream reads nothing, and Send only gathers bytes, because
    // connected_ is false.
    void Start(TcpHandlers handlers) {
        handlers_ = std::move(handlers);
        Begin();
    }

    Endpoint Remote() const {
        error_code error;
        const tcp::endpoint remote = socket_.remote_endpoint(error);
        if (error) return {};
        return {remote.address().to_string(), remote.port()};
    }

    void Send(const std::string& bytes) {
        if (silenced_) return;
        // silenced_ stays false here, so the read that fails through the close still reaches
        // on_close.
        if (unsent_.size() + bytes.size() > kMaxUnsentBytes)
            return CloseNow();  // The pending read reports it.
        unsent_ += bytes;
        Write();
    }

    std::size_t Unsent() const { return unsent_.size() + writing_.size(); }

    void Close() {
        silenced_ = true;
        // On a connected stream, an empty writing_ means that unsent_ is empty too, since each
        // Send and each finished write calls Write.
        if (writing_.empty()) return CloseNow();
        linger_.expires_after(kLinger);
        // Runs on expiry and on cancellation alike; when the last write has already closed the
        // socket, closing it again changes nothing.
        linger_.async_wait([self = shared_from_this()](error_code) { self->CloseNow(); });
    }

private:
    void Begin() {
        error_code ignored;  // Fails only on a dead socket, which the read reports.
        socket_.set_option(tcp::no_delay(true), ignored);
        connected_ = true;
        Read();
        Write();
    }

    void Read() {
        socket_.async_read_some(
            asio::buffer(buffer_), [self = shared_from_this()](error_code error, std::size_t count) {
                if (error) return self->End(self->handlers_.on_close);
                // The view is valid only during the call, as the next read fills the same buffer.
                // A silenced stream goes on reading and drops what arrives.
                if (!self->silenced_)
                    GuardedCall(self->handlers_.on_data, std::string_view(self->buffer_.data(), count));
                self->Read();
            });
    }

    void Write() {
        if (!connected_ || !writing_.empty() || unsent_.empty()) return;
        // async_write needs its buffer unchanged until it completes, so later Sends append to
        // unsent_. The swap moves everything gathered so far into a single write.
        writing_.swap(unsent_);
        asio::async_write(socket_, asio::buffer(writing_),
                          [self = shared_from_this()](error_code error, std::size_t) {
                              self->writing_.clear();
                              if (error && !self->silenced_)
                                  GuardedCall(self->handlers_.on_write_error, error.message());
                              // Takes up what arrived during the write. After Close, the socket is
                              // closed as soon as a round finds nothing more to send.
                              self->Write();
                              if (self->silenced_ && self->writing_.empty()) self->CloseNow();
                          });
    }

    void End(const std::function<void()>& report) {
        // Read before Close, which sets the flag. Closing first means that a Send from within the
        // handler is ignored and no other handler follows.
        const bool was_silenced = silenced_;
        Close();
        if (!was_silenced) GuardedCall(report);
    }

    // Pending operations complete with an error, and their handlers then let go of the object.
    void CloseNow() {
        error_code ignored;
        socket_.close(ignored);
        linger_.cancel();
    }

    tcp::socket socket_;
    asio::steady_timer linger_;
    TcpHandlers handlers_;
    std::array<char, kReadBufferSize> buffer_;
    std::string writing_;  ///< Belongs to the one write under way.
    std::string unsent_;
    bool connected_ = false;
    bool silenced_ = false;  ///< No handler may run any more.
};

TcpStream::TcpStream(EventLoop& loop, const std::vector<Endpoint>& endpoints, TcpHandlers handlers)
    : loop_(loop), socket_(std::make_shared<Socket>(tcp::socket(loop.context()))) {
    // The arguments are captured by reference, which relies on Invoke finishing before it returns.
    // Connect cannot run in Socket's constructor, as shared_from_this needs an owner first.
    loop_.Invoke([&] { socket_->Connect(endpoints, std::move(handlers)); });
}

TcpStream::TcpStream(EventLoop& loop, std::shared_ptr<Socket> accepted)
    : loop_(loop), socket_(std::move(accepted)) {}

TcpStream::~TcpStream() {
    loop_.Invoke([this] { socket_->Close(); });
}

void TcpStream::Start(TcpHandlers handlers) {
    loop_.Invoke([&] { socket_->Start(std::move(handlers)); });
}

Endpoint TcpStream::remote() const { return socket_->Remote(); }

void TcpStream::Send(std::string bytes) {
    if (loop_.context().get_executor().running_in_this_thread()) return socket_->Send(bytes);
    // The posted call holds its own pointer to the socket, so the stream may be destroyed before
    // it runs.
    loop_.Post([socket = socket_, bytes = std::move(bytes)] { socket->Send(bytes); });
}

std::size_t TcpStream::unsent() const { return socket_->Unsent(); }

// Keeps one accept pending at a time and starts the next after the handler has returned.
class TcpListener::Acceptor : public std::enable_shared_from_this<Acceptor> {
public:
    Acceptor(EventLoop& loop, const Endpoint& local, AcceptHandler on_accept)
        : loop_(loop),
          acceptor_(Listen(loop.context(), ToAsio(local))),
          retry_(loop.context()),
          on_accept_(std::move(on_accept)) {}

    std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

    void Accept() {
        // After Close, a retry timer may still fire; this check ends the chain there.
        if (!acceptor_.is_open()) return;
        acceptor_.async_accept([self = shared_from_this()](error_code error, tcp::socket socket) {
            // A connection accepted just as the listener closed is dropped, not handed over.
            if (!self->acceptor_.is_open()) return;
            if (error) return self->AcceptLater();
            // The stream arrives idle: the handler has to keep it and call Start, since destroying
            // it closes the connection.
            GuardedCall(self->on_accept_,
                        std::make_unique<TcpStream>(self->loop_,
                                                    std::make_shared<TcpStream::Socket>(std::move(socket))));
            self->Accept();
        });
    }

    void Close() {
        error_code ignored;
        acceptor_.close(ignored);
    }

private:
    /// Accepting fails when descriptors run out; trying again at once would only spin.
    void AcceptLater() {
        retry_.expires_after(kAcceptRetryDelay);
        retry_.async_wait([self = shared_from_this()](error_code) { self->Accept(); });
    }

    EventLoop& loop_;
    tcp::acceptor acceptor_;
    asio::steady_timer retry_;
    AcceptHandler on_accept_;
};

TcpListener::TcpListener(EventLoop& loop, const Endpoint& local, AcceptHandler on_accept) : loop_(loop) {
    try {
        acceptor_ = std::make_shared<Acceptor>(loop, local, std::move(on_accept));
        // Stored once, so that port() needs no access to the acceptor; for port 0 this is the
        // number that the system chose.
        port_ = acceptor_->port();
    } catch (const boost::system::system_error& error) {
        throw IoError("cannot listen on " + local.address + " port " + std::to_string(local.port) + ": " +
                      error.code().message());
    }
    loop_.Invoke([this] { acceptor_->Accept(); });
}

TcpListener::~TcpListener() {
    loop_.Invoke([this] { acceptor_->Close(); });
}

}  // namespace engine::io
