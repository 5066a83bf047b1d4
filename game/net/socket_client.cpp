#include "game/net/socket_client.h"

#include "engine/core/log.h"
#include "engine/io/io_error.h"

namespace game {

using engine::Log;

SocketClient::~SocketClient() {
    loop_.Invoke([this] { client.reset(); });
}

void SocketClient::SendConnect(const std::string& addr, int port) {
    Log::Info(" SocketClient >> {}    {}", addr, port);
    std::vector<engine::io::Endpoint> endpoints;
    try {
        endpoints = engine::io::Resolve(addr, port);
    } catch (const engine::io::IoError& error) {
        return Log::Error("{}", error.what());
    }
    if (endpoints.empty()) return Log::Info("Ipaddress length 0");

    loop_.Invoke([&] {
        client.emplace(loop_, endpoints, Handlers());
        state_ = State::kConnecting;
    });
}

engine::io::TcpHandlers SocketClient::Handlers() {
    return {
        .on_connect =
            [this] {
                state_ = State::kConnected;
                Report(kConnected);
            },
        .on_connect_fail = [this] { End(kConnectFailed); },
        .on_data =
            [this](std::string_view bytes) {
                if (!ExtractFrames(bytes)) End(kClosed);
            },
        .on_close = [this] { End(kClosed); },
        .on_write_error = [](const std::string& error) { Log::Error("OnWrite--->>>{}", error); },
    };
}

void SocketClient::SendMessage(std::string frame) {
    loop_.Invoke([&] {
        if (state_ != State::kConnected) return Log::Error("client.connected----->>false");
        client->Send(std::move(frame));
    });
}

void SocketClient::Close() {
    loop_.Invoke([this] { End(kClosed); });
}

void SocketClient::End(opclient_t event) {
    if (!client) return;
    client.reset();
    state_ = State::kClosed;
    Report(event);
}

}  // namespace game
