#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <any>
#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/kcp/kcp.h"
#include "host/services/net/channel.h"
#include "tests/support/free_port.h"

namespace Tavrin::Transport::test {

using namespace std::chrono_literals;
namespace asio = boost::asio;

/// Text messages, four bytes of length in front of each, so that a stream can be cut into them. A text of "#"
/// and digits travels as a number: an int, so that replies of two types can be told apart.
class TextCodec : public INetworkSerialized {
public:
    Message Deserialized(ByteBuf& buf) override {
        const int length = buf.ReadInt();
        std::string text(static_cast<std::size_t>(length), '\0');
        for (char& c : text) c = static_cast<char>(buf.ReadByte());
        if (text.size() > 1 && text[0] == '#') return std::stoi(text.substr(1));
        return text;
    }
    ByteBuf Serialized(const Message& message) override {
        const std::string text = message.type() == typeid(int)
                                     ? "#" + std::to_string(std::any_cast<int>(message))
                                     : std::any_cast<const std::string&>(message);
        ByteBuf buf(static_cast<int>(text.size()) + 4);
        buf.WriteInt(static_cast<int>(text.size()));
        buf.WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        return buf;
    }
    int MessageLength(std::span<const std::uint8_t> received) override {
        if (received.size() < 4) return 0;
        const int body = received[0] << 24 | received[1] << 16 | received[2] << 8 | received[3];
        if (body < 0) return -1;
        const long long length = 4LL + body;
        return length <= static_cast<long long>(received.size()) ? static_cast<int>(length) : 0;
    }
};

/// What a handler heard, in order, as text: "on", "off", "error: ...", or the message.
class Recorder : public IChannelHandler {
public:
    void HandleActived(IChannel&) override { heard.push_back("on"); }
    void HandleInactived(IChannel&) override { heard.push_back("off"); }
    void HandleReceive(IChannel&, const Message& message) override {
        heard.push_back(message.type() == typeid(int) ? "#" + std::to_string(std::any_cast<int>(message))
                                                      : std::any_cast<std::string>(message));
    }
    void HandleException(IChannel&, std::exception_ptr error) override {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            heard.push_back(std::string("error: ") + e.what());
        }
    }
    void Dispose() override { ++disposed; }

    std::vector<std::string> messages() const {
        std::vector<std::string> only;
        for (const auto& event : heard)
            if (event != "on" && event != "off" && !event.starts_with("error")) only.push_back(event);
        return only;
    }

    std::vector<std::string> heard;
    int disposed = 0;
};

/// The text codec's bytes of one message.
inline std::string Framed(const std::string& text) {
    const auto size = static_cast<std::uint32_t>(text.size());
    return std::string{static_cast<char>(size >> 24), static_cast<char>(size >> 16),
                       static_cast<char>(size >> 8), static_cast<char>(size)} +
           text;
}

/// Sends the numbers from 0 up as messages of the text codec, `per_write` at a time through `write`, until it
/// fails; counts the bytes that got out.
template <class Write>
void StreamNumbers(Write write, int per_write, std::atomic<std::uint64_t>& written) {
    for (int next = 0;;) {
        std::string batch;
        for (const int end = next + per_write; next < end; ++next) batch += Framed(std::to_string(next));
        if (!write(batch)) return;
        written += batch.size();
    }
}

/// A KCP end that echoes every message, on 127.0.0.2 with SO_REUSEADDR so that a client may bind its port.
/// The port is reserved: a client closes its socket and binds it again, and one that the system handed out
/// could be taken by another program in between.
class KcpEchoPeer {
public:
    explicit KcpEchoPeer(int conversation) : conversation_(conversation) {
        socket_.open(asio::ip::udp::v4());
        socket_.set_option(asio::ip::udp::socket::reuse_address(true));
        socket_.bind({asio::ip::make_address("127.0.0.2"), ::test::FreePort()});
        socket_.non_blocking(true);
        thread_ = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    }

    std::uint16_t port() const { return socket_.local_endpoint().port(); }
    /// While mute, it takes datagrams in and answers nothing.
    std::atomic<bool> mute = false;
    /// Without echo it only counts what arrives, as a sink for one-way traffic.
    std::atomic<bool> echo = true;
    std::atomic<std::uint64_t> received_bytes = 0;
    /// Once a client has spoken, it sends numbers without end, as fast as its window lets it, instead of
    /// echoing; `written` counts the bytes its transport took.
    std::atomic<bool> stream = false;
    std::atomic<std::uint64_t> written = 0;

private:
    void Run(const std::stop_token& stop) {
        std::unique_ptr<engine::io::kcp::Kcp> kcp;
        asio::ip::udp::endpoint client;
        std::vector<std::uint8_t> buffer(65536);
        const auto start = std::chrono::steady_clock::now();
        while (!stop.stop_requested()) {
            const auto now = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                            std::chrono::steady_clock::now() - start)
                                                            .count());
            boost::system::error_code error;
            bool active = false;
            for (std::size_t size;
                 (size = socket_.receive_from(asio::buffer(buffer), client, 0, error)), !error;) {
                active = true;
                if (mute) continue;
                if (!kcp) {
                    kcp = std::make_unique<engine::io::kcp::Kcp>(
                        conversation_, [this, &client](std::span<const std::uint8_t> datagram) {
                            boost::system::error_code ignored;
                            socket_.send_to(asio::buffer(datagram.data(), datagram.size()), client, 0,
                                            ignored);
                        });
                    kcp->NoDelay(1, 10, 2, 1);
                    kcp->WndSize(128, 128);
                    kcp->SetMtu(512);
                    kcp->SetMinRto(10);
                    kcp->Update(now);
                }
                kcp->Input(std::span(buffer).first(size));
                for (int length; (length = kcp->PeekSize()) > 0;) {
                    std::vector<std::uint8_t> message(static_cast<std::size_t>(length));
                    kcp->Recv(message);
                    received_bytes += message.size();
                    if (echo && !stream) kcp->Send(message);
                }
                kcp->Flush();  // Answer at once rather than at the next interval.
            }
            for (; stream && kcp && kcp->WaitSnd() < kStreamWindow; ++streamed_) {
                const std::string message = Framed(std::to_string(streamed_));
                kcp->Send(std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size()));
                written += message.size();
                active = true;
            }
            if (kcp) kcp->Update(now);
            if (!active) std::this_thread::sleep_for(500us);
        }
    }

    static constexpr int kStreamWindow = 256;

    int conversation_;
    int streamed_ = 0;
    asio::io_context context_;
    asio::ip::udp::socket socket_{context_};
    std::jthread thread_;
};

/// A WebSocket server that echoes every message. With `garble` it answers the upgrade with bytes that are no
/// answer; with `silent` it takes the upgrade in and never answers, until the client goes or `kSilentHold`
/// has passed, when it gives up and closes; with `stream` it sends numbers without end, one to a message.
class WebSocketEchoPeer {
public:
    WebSocketEchoPeer() {
        acceptor_.listen();
        thread_ = std::jthread([this] { Run(); });
    }
    ~WebSocketEchoPeer() {
        boost::system::error_code ignored;
        stopping_ = true;
        // Wakes the accept.
        asio::ip::tcp::socket poke(context_);
        poke.connect(acceptor_.local_endpoint(), ignored);
    }

    std::string url() const {
        return "ws://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/echo";
    }
    std::atomic<bool> garble = false;
    std::atomic<bool> silent = false;
    std::atomic<bool> stream = false;
    std::atomic<std::uint64_t> written = 0;
    static constexpr auto kSilentHold = std::chrono::seconds(30);
    /// Silent connections that the client left before the peer gave up on them, and those it gave up on.
    std::atomic<int> left_by_client = 0;
    std::atomic<int> given_up = 0;

private:
    void Run() {
        std::vector<std::jthread> sessions;
        while (true) {
            asio::ip::tcp::socket socket(context_);
            boost::system::error_code error;
            acceptor_.accept(socket, error);
            if (stopping_ || error) break;
            sessions.emplace_back([this, socket = std::move(socket)]() mutable { Serve(std::move(socket)); });
        }
    }

    void Serve(asio::ip::tcp::socket socket) {
        try {
            if (garble) {
                asio::write(socket, asio::buffer(std::string("not a websocket\r\n\r\n")));
                return;
            }
            if (silent) return Hold(socket);
            boost::beast::websocket::stream<asio::ip::tcp::socket> ws(std::move(socket));
            ws.accept();
            ws.binary(true);
            if (stream) {
                return StreamNumbers(
                    [&](const std::string& batch) {
                        boost::system::error_code error;
                        ws.write(asio::buffer(batch), error);
                        return !error;
                    },
                    1, written);
            }
            for (boost::beast::flat_buffer buffer;; buffer.clear()) {
                ws.read(buffer);
                ws.write(buffer.data());
            }
        } catch (const std::exception&) {
            // The client went.
        }
    }

    /// Reads whatever comes and answers nothing.
    void Hold(asio::ip::tcp::socket& socket) {
        const auto until = std::chrono::steady_clock::now() + kSilentHold;
        std::array<char, 4096> buffer{};
        while (std::chrono::steady_clock::now() < until) {
            pollfd readable{.fd = socket.native_handle(), .events = POLLIN, .revents = 0};
            if (::poll(&readable, 1, 100) <= 0) continue;
            if (::recv(socket.native_handle(), buffer.data(), buffer.size(), 0) <= 0) {
                ++left_by_client;
                return;
            }
        }
        ++given_up;
    }

    asio::io_context context_;
    asio::ip::tcp::acceptor acceptor_{context_, {asio::ip::make_address("127.0.0.1"), 0}};
    std::atomic<bool> stopping_ = false;
    std::jthread thread_;
};

}  // namespace Tavrin::Transport::test
