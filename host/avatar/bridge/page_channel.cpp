/*
 * Carries lines of text between the editor and the page, over standard input and output or over a
 * TCP connection to this machine. Both channels read away from the main thread and pass each line
 * to Deliver, which queues it for the main thread. The channel owns the handler and the queued
 * work holds it only weakly, so lines still waiting when the channel is destroyed are dropped.
 */
#include "host/avatar/bridge/page_channel.h"

#include <atomic>
#include <future>
#include <iostream>
#include <mutex>
#include <thread>

#include "engine/io/event_loop.h"
#include "engine/io/io_error.h"
#include "engine/io/tcp.h"
#include "host/core/client_tools.h"

namespace Tavrin::Bridge {
namespace {

constexpr const char* kLoopback = "127.0.0.1";

/// Hands a line to the main thread, unless the channel has gone by then.
void Deliver(const std::shared_ptr<PageChannel::LineHandler>& handler, std::string line) {
    // The readers split at the line feed alone, so a line ended by CR LF still has its CR here:
    // "ab\r" becomes "ab", and a lone "\r" becomes empty and is dropped.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return;
    const std::weak_ptr<PageChannel::LineHandler> weak = handler;
    Client::Tools::RunningInMainThread(Client::Tools::Callback([weak, line = std::move(line)] {
        if (const auto alive = weak.lock()) (*alive)(line);
    }));
}

class ConsoleChannel final : public PageChannel {
public:
    explicit ConsoleChannel(LineHandler on_line)
        : handler_(std::make_shared<LineHandler>(std::move(on_line))) {
        // Standard input cannot be woken from a blocked read, so the reader is left to end with the program.
        std::thread([handler = std::weak_ptr<LineHandler>(handler_)] {
            std::string line;
            while (std::getline(std::cin, line)) {
                // The handler is looked up only after a line has come in, so once the channel is
                // gone the thread takes one more line, drops it and ends.
                const auto alive = handler.lock();
                if (!alive) return;
                Deliver(alive, line);
            }
        }).detach();
    }

    void Send(const std::string& line) override {
        // Keeps a line and its line feed together when several threads send.
        std::lock_guard lock(output_);
        std::cout << line << '\n' << std::flush;
    }

private:
    std::shared_ptr<LineHandler> handler_;
    std::mutex output_;
};

class LoopbackChannel final : public PageChannel {
public:
    LoopbackChannel(std::uint16_t port, LineHandler on_line)
        : handler_(std::make_shared<LineHandler>(std::move(on_line))) {
        std::promise<bool> connected;
        auto outcome = connected.get_future();
        engine::io::TcpHandlers handlers;
        handlers.on_connect = [&connected] { connected.set_value(true); };
        handlers.on_connect_fail = [&connected] { connected.set_value(false); };
        handlers.on_data = [this](std::string_view bytes) {
            // The loop's thread alone reads, so the partial line needs no lock.
            pending_.append(bytes);
            // One read may bring several lines or a part of one: "a\nb" delivers "a" and keeps "b"
            // until its line feed arrives.
            for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
                Deliver(handler_, pending_.substr(0, end));
                pending_.erase(0, end + 1);
            }
        };
        stream_ = std::make_unique<engine::io::TcpStream>(
            loop_, std::vector{engine::io::Endpoint{kLoopback, port}}, std::move(handlers));
        // Blocks until the attempt is decided, so a constructed channel has been connected.
        if (!outcome.get()) {
            stream_.reset();
            throw engine::io::IoError("the page's host does not answer on port " + std::to_string(port));
        }
    }
    ~LoopbackChannel() override { stream_.reset(); }

    void Send(const std::string& line) override { stream_->Send(line + '\n'); }

private:
    std::shared_ptr<LineHandler> handler_;
    std::string pending_;
    engine::io::EventLoop loop_;
    // Declared after the loop it runs on and the buffer its data handler fills, so that it is
    // destroyed before them.
    std::unique_ptr<engine::io::TcpStream> stream_;
};

}  // namespace

std::unique_ptr<PageChannel> PageChannel::Console(LineHandler on_line) {
    return std::make_unique<ConsoleChannel>(std::move(on_line));
}

std::unique_ptr<PageChannel> PageChannel::Loopback(std::uint16_t port, LineHandler on_line) {
    return std::make_unique<LoopbackChannel>(port, std::move(on_line));
}

}  // namespace Tavrin::Bridge
