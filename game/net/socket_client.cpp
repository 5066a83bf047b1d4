#include "game/net/socket_client.h"

#include "engine/core/log.h"
#include "engine/io/endpoint.h"
#include "engine/io/io_error.h"

namespace game {

using engine::Log;

SocketClient::~SocketClient() {
    loop_.Invoke([this] { client.reset(); });
}

bool SocketClient::ConnectServer(const std::string& host, int port) {
    Log::Info(" SocketClient >> {}    {}", host, port);
    std::vector<engine::io::Endpoint> endpoints;
    try {
        endpoints = engine::io::Resolve(host, port);
    } catch (const engine::io::IoError& error) {
        Log::Error("{}", error.what());
        return false;
    }
    if (endpoints.empty()) {
        Log::Info("Ipaddress length 0");
        return false;
    }

    loop_.Invoke([&] {
        client.emplace(loop_, endpoints, Handlers());
        state_ = State::kConnecting;
    });
    return true;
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
    loop_.Invoke([&] { SessionSend(std::move(frame)); });
}

void SocketClient::SessionSend(std::string bytes) {
    if (state_ != State::kConnected) return Log::Error("client.connected----->>false");
    client->Send(std::move(bytes));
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
