/*
 * Carries messages over UDP through a KCP transport, using a socket on the net loop and an update
 * thread per channel. Received datagrams and outgoing messages wait in two lists; each pass of
 * Update feeds the datagrams to the transport, takes out whole messages for the handlers, then
 * hands over the outgoing ones. Whoever fills a list calls Wake to bring the next pass forward.
 * Connect must build the transport and open the socket before the thread starts, and Close joins
 * the thread before it closes the socket.
 */
#include "host/services/net/kcp_channel.h"

#include <sys/socket.h>
#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>
#include <cstring>
#include <future>

#include "engine/io/kcp/kcp.h"
#include "host/services/net/net_loop.h"

namespace Tavrin::Transport {

namespace asio = boost::asio;
using asio::ip::udp;
using boost::system::error_code;

namespace {

// A UDP length field has 16 bits, so no datagram is larger than this buffer and none is cut short.
constexpr std::size_t kLargestDatagram = 65536;

/// Runs `work` on the net loop's thread and waits for it; sockets are touched only there.
void OnNetLoop(const std::function<void()>& work) {
    // The promise and the captured references live on this stack frame, which is sound because the
    // caller blocks until the work is done. Never call this from the net loop's own thread: it
    // would wait for work queued behind itself.
    std::promise<void> done;
    asio::post(NetLoop().context(), [&] {
        try {
            work();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    // Rethrows in the caller whatever the work threw, so a failed bind surfaces in Connect.
    done.get_future().get();
}

}  // namespace

/// The UDP socket. It receives on the net loop's thread; the update thread sends through its descriptor.
class KCPChannel::Socket : public std::enable_shared_from_this<Socket> {
public:
    explicit Socket(KCPChannel& channel) : channel_(&channel) {}

    void Open(const std::optional<udp::endpoint>& server, std::uint16_t port) {
        OnNetLoop([&] {
            // The socket's family must match the server's address; with no server it is IPv4.
            const bool v6 = server && server->address().is_v6();
            socket_.open(v6 ? udp::v6() : udp::v4());
            socket_.set_option(udp::socket::reuse_address(true));
            socket_.bind(udp::endpoint(v6 ? udp::v6() : udp::v4(), port));
        });
    }

    /// The server becomes the only peer: datagrams go to it and only its datagrams arrive.
    void Start(const std::optional<udp::endpoint>& server) {
        OnNetLoop([&] {
            if (server) socket_.connect(*server);
            const std::lock_guard lock(send_mutex_);
            // Without a server the descriptor stays -1, which is what makes Send drop its
            // datagrams.
            descriptor_ = server ? socket_.native_handle() : -1;
        });
        // Each pending receive holds a shared pointer to the socket, so the buffer it writes into
        // outlives the channel if need be.
        asio::post(NetLoop().context(), [self = shared_from_this()] { self->Receive(); });
    }

    /// From the update thread. Without a server the datagram has nowhere to go and is dropped.
    void Send(std::span<const std::uint8_t> datagram) {
        const std::lock_guard lock(send_mutex_);
        if (descriptor_ < 0) return;
        // On a connected UDP socket a refused connection reports that an earlier datagram found no
        // listener. It is ignored, as the server may come up later and KCP sends unacknowledged
        // data again.
        if (::send(descriptor_, datagram.data(), datagram.size(), MSG_NOSIGNAL) < 0 && errno != ECONNREFUSED)
            throw ChannelError(std::string("cannot send a datagram: ") + std::strerror(errno));
    }

    void Close() {
        OnNetLoop([&] {
            {
                // The descriptor is withdrawn before the socket closes. A later Send then cannot
                // write to a number the system has already given to something else.
                const std::lock_guard lock(send_mutex_);
                descriptor_ = -1;
            }
            error_code ignored;
            socket_.close(ignored);
        });
    }

    void Detach() {
        // Receive's completion holds the same mutex while it uses the channel, so once Detach
        // returns no completion is using the channel and none will again.
        const std::lock_guard lock(channel_mutex_);
        channel_ = nullptr;
    }

private:
    void Receive() {
        socket_.async_receive_from(
            asio::buffer(buffer_), sender_, [self = shared_from_this()](error_code error, std::size_t size) {
                const std::lock_guard lock(self->channel_mutex_);
                if (!self->channel_) return;
                if (error == asio::error::connection_refused) return self->Receive();  // Nobody listens yet.
                // Any other error ends reception on this socket, since no new receive is started.
                if (error) {
                    const auto why = ChannelFailure("cannot receive: " + error.message());
                    self->channel_->Notify(
                        [why](IChannelHandler& handler, IChannel& on) { handler.HandleException(on, why); });
                    return;
                }
                // The bytes are copied out before the next receive is started, because that one
                // reuses buffer_ and sender_.
                self->channel_->Received(
                    ByteBuf(ByteBuf::Bytes(self->buffer_.begin(),
                                           self->buffer_.begin() + static_cast<std::ptrdiff_t>(size))),
                    self->sender_.address().to_string() + ":" + std::to_string(self->sender_.port()));
                self->Receive();
            });
    }

    std::mutex channel_mutex_;
    KCPChannel* channel_;
    udp::socket socket_{NetLoop().context()};
    udp::endpoint sender_;
    std::array<std::uint8_t, kLargestDatagram> buffer_{};
    std::mutex send_mutex_;
    int descriptor_ = -1;
};

KCPChannel::KCPChannel(int cid, std::string address, std::uint16_t port,
                       std::unique_ptr<INetworkSerialized> codec)
    : serialized_(std::move(codec)), cid_(cid), address_(std::move(address)), port_(port) {}

KCPChannel::~KCPChannel() {  // NOLINT(bugprone-exception-escape): as its declaration says
    // Close stops the thread and the socket, but a completion may still be queued on the net loop;
    // Detach keeps it from reaching a destroyed channel. client_ is null if no Connect succeeded
    // in opening a socket.
    Close();
    if (client_) client_->Detach();
}

std::string KCPChannel::uri() const {
    const std::lock_guard lock(LOCK);
    return curAddr_;
}

Task<> KCPChannel::Connect() {
    if (running_) return Task<>::FromResult(true);
    std::optional<udp::endpoint> server;
    try {
        if (!address_.empty()) server = udp::endpoint(asio::ip::make_address(address_), port_);
        // The new socket is opened before the old one is detached, so a bad address or a failed
        // bind leaves client_ as it was.
        auto socket = std::make_shared<Socket>(*this);
        socket->Open(server, port_);
        if (client_) client_->Detach();
        client_ = std::move(socket);
    } catch (const std::exception& error) {
        return Task<>::FromException(
            ChannelFailure(std::string("cannot open the KCP channel: ") + error.what()));
    }
    {
        const std::lock_guard lock(kcp_mutex_);
        // Every Connect makes a fresh transport. The stored settings are applied again here, but
        // what SetMinRto, SetStream or SetConv changed on the previous one is gone.
        kcp_ = std::make_unique<engine::io::kcp::Kcp>(
            static_cast<std::uint32_t>(cid_), [this](std::span<const std::uint8_t> msg) { output(msg); });
        kcp_->NoDelay(nodelay_, interval_, resend_, nc_);
        kcp_->WndSize(sndwnd_, rcvwnd_);
        kcp_->SetMtu(mtu_);
        kcp_->SetMinRto(kMinRto);  // After NoDelay, which would leave 30 ms.
        next_update_ = 0;
    }
    bool active = false;
    try {
        // Start comes first because it may throw, and running_ must be true before the thread
        // starts, or run would return at once.
        client_->Start(server);
        running_ = true;
        // Before the thread starts: the handlers hear that the channel is up before its first message.
        Notify([](IChannelHandler& handler, IChannel& on) { handler.HandleActived(on); });
        // Remembers that the handlers were told the channel is up, so that a failure to start the
        // thread is followed by the matching HandleInactived.
        active = true;
        thread_ = std::thread([this] { run(); });
    } catch (const std::exception& error) {
        // A thread that could not start leaves nothing running.
        running_ = false;
        const auto why = ChannelFailure(std::string("cannot start the KCP channel: ") + error.what());
        Notify([why](IChannelHandler& handler, IChannel& on) { handler.HandleException(on, why); });
        if (active) Notify([](IChannelHandler& handler, IChannel& on) { handler.HandleInactived(on); });
    }
    // The task succeeds even after a failure in the block above; that failure is reported only
    // through HandleException.
    return Task<>::FromResult(true);
}

Task<> KCPChannel::WriteAndFlush(const Message& message) {
    try {
        // Encoding happens on the caller's thread, so the message need not outlive this call.
        Send(serialized_->Serialized(message));
    } catch (...) {
        return Task<>::FromException(std::current_exception());  // The codec refused the message.
    }
    return Task<>::FromResult(true);
}

Task<> KCPChannel::Close() {
    // The exchange lets one caller do the closing; later or concurrent calls return at once
    // without waiting for it. Do not call Close from the update thread, which would join itself,
    // or from the net loop's thread, on which the socket's close has to run.
    if (!running_.exchange(false)) return Task<>::FromResult(true);
    Wake();
    if (thread_.joinable()) thread_.join();
    client_->Close();
    Notify([](IChannelHandler& handler, IChannel& on) { handler.HandleInactived(on); });
    return Task<>::FromResult(true);
}

void KCPChannel::NoDelay(int nodelay, int interval, int resend, int nc) {
    nodelay_ = nodelay;
    interval_ = interval;
    resend_ = resend;
    nc_ = nc;
}

void KCPChannel::WndSize(int sndwnd, int rcvwnd) {
    sndwnd_ = sndwnd;
    rcvwnd_ = rcvwnd;
}

void KCPChannel::SetMtu(int mtu) { mtu_ = mtu; }

// Before the first Connect there is no transport and the value is dropped. During a pass the call
// waits for the pass to end.
void KCPChannel::SetMinRto(int min) {
    const std::lock_guard lock(kcp_mutex_);
    if (kcp_) kcp_->SetMinRto(min);
}

void KCPChannel::SetStream(bool stream) {
    const std::lock_guard lock(kcp_mutex_);
    if (kcp_) kcp_->SetStream(stream);
}

bool KCPChannel::IsStream() const {
    const std::lock_guard lock(kcp_mutex_);
    return kcp_ && kcp_->IsStream();
}

void KCPChannel::SetConv(int conv) {
    const std::lock_guard lock(kcp_mutex_);
    if (kcp_) kcp_->SetConv(static_cast<std::uint32_t>(conv));
}

// Returns 0 before the first Connect.
int KCPChannel::min_rto() const {
    const std::lock_guard lock(kcp_mutex_);
    return kcp_ ? static_cast<int>(kcp_->min_rto()) : 0;
}

// Called by the transport during a pass, with kcp_mutex_ held. An error thrown by the send travels
// up through Update to run, which reports it.
void KCPChannel::output(std::span<const std::uint8_t> msg) {
    // Only the update thread runs the transport, and Connect replaces the socket only while it is stopped.
    client_->Send(msg);
}

// May be called before Connect too: the content waits in sendList_ for the first pass.
void KCPChannel::Send(ByteBuf content) {
    {
        const std::lock_guard lock(SEND_LOCK);
        sendList_.push_back(std::move(content));
    }
    Wake();
}

// Runs on the net loop's thread and only queues, leaving the transport to the update thread.
void KCPChannel::Received(ByteBuf datagram, std::string sender) {
    {
        const std::lock_guard lock(LOCK);
        received_.push_back(std::move(datagram));
        lastTime_ = Clock::now();
        curAddr_ = std::move(sender);
    }
    Wake();
}

void KCPChannel::Wake() {
    {
        // The flag is atomic, yet it is set under the mutex: otherwise the notification could fall
        // between the waiter's check and its sleep and be lost until the 10 ms deadline.
        const std::lock_guard lock(wake_mutex_);
        needUpdate_ = true;
    }
    wake_.notify_one();
}

// The count wraps after 2^32 ms, about 49.7 days, so times from it must be compared by signed
// difference, as Update does.
std::uint32_t KCPChannel::Now() const {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - epoch_).count());
}

void KCPChannel::run() {
    while (running_) {
        const auto start = Clock::now();
        try {
            Update();
        } catch (...) {
            // A failed pass, such as a send the network refused, is reported; the channel goes on.
            const auto why = std::current_exception();
            Notify([why](IChannelHandler& handler, IChannel& on) { handler.HandleException(on, why); });
        }
        std::unique_lock lock(wake_mutex_);
        // The deadline counts from the start of the pass: a pass of 4 ms leaves at most 6 ms of
        // waiting, and one longer than 10 ms leaves none.
        wake_.wait_until(lock, start + kPassInterval, [this] { return needUpdate_ || !running_; });
    }
}

void KCPChannel::Update() {
    // Cleared before the queues are read, so that traffic arriving during the pass calls for another.
    bool woken = false;
    {
        const std::lock_guard lock(wake_mutex_);
        woken = needUpdate_.exchange(false);
    }
    // Held for the whole pass, with LOCK or SEND_LOCK taken inside it. Code that holds either of
    // those must not ask for kcp_mutex_, or the two threads could deadlock.
    const std::lock_guard transport(kcp_mutex_);
    {
        const std::lock_guard lock(LOCK);
        for (; !received_.empty(); received_.pop_front()) {
            const ByteBuf& datagram = received_.front();
            kcp_->Input(
                std::span(datagram.GetRaw()).first(static_cast<std::size_t>(datagram.ReadableBytes())));
        }
    }
    // While the main thread has as much as it may hold, messages wait in the transport, whose window then
    // closes on the server.
    // An empty message from the peer goes to the codec like any other: left in the transport, it would hold
    // back every message behind it.
    for (int size; !ReceiveHeld() && (size = kcp_->PeekSize()) >= 0;) {
        ByteBuf message(size);
        if (kcp_->Recv(message.GetRaw()) < 0) break;
        // Recv wrote straight into the raw bytes, so the buffer has to be told how much of it is
        // readable.
        message.WriterIndex(size);
        OnReceived(
            [this, message = std::move(message)]() mutable {
                const std::optional<Message> decoded = DecodeOrReport(*serialized_, message);
                if (!decoded) return;
                for (const auto& handler : handlers()) handler->HandleReceive(*this, *decoded);
            },
            static_cast<std::size_t>(size),
            [weak = weak_from_this()] {
                if (const auto channel = weak.lock()) static_cast<KCPChannel&>(*channel).Wake();
            });
    }
    {
        const std::lock_guard lock(SEND_LOCK);
        for (; !sendList_.empty(); sendList_.pop_front()) {
            const ByteBuf& content = sendList_.front();
            const auto bytes = std::span(content.GetRaw())
                                   .subspan(static_cast<std::size_t>(content.ReaderIndex()),
                                            static_cast<std::size_t>(content.ReadableBytes()));
            // A refused message is reported and removed, and those behind it are still sent.
            if (kcp_->Send(bytes) < 0) {
                const auto why = ChannelFailure("a message too large for the KCP window was dropped");
                Notify([why](IChannelHandler& handler, IChannel& on) { handler.HandleException(on, why); });
            }
        }
    }
    const std::uint32_t now = Now();
    // The signed difference survives the wrap: with next_update_ at 4294967290 and now at 5 it is
    // 11, so the update is due. Without traffic, passes before that time leave the transport
    // alone.
    if (woken || static_cast<std::int32_t>(now - next_update_) >= 0) {
        kcp_->Update(now);
        // New messages and the acknowledgements of new datagrams leave now, not at the next interval.
        if (woken) kcp_->Flush();
        next_update_ = kcp_->Check(now);
    }
    const std::int64_t timeout = timeout_;
    std::optional<Clock::time_point> last;
    {
        // Copied under the lock, so that the handlers are notified without holding LOCK, which
        // Received and uri need.
        const std::lock_guard lock(LOCK);
        last = lastTime_;
    }
    // With the default of 10000, the report starts once more than 10 seconds have passed since the
    // last datagram, and stops when another arrives.
    if (timeout > 0 && last &&
        std::chrono::duration<double, std::milli>(Clock::now() - *last).count() >
            static_cast<double>(timeout)) {
        Notify([](IChannelHandler& handler, IChannel& on) {
            handler.HandleException(on, ChannelFailure("the server has been silent for too long"));
        });
    }
}

}  // namespace Tavrin::Transport
