#include "game/net/socket_client.h"

#include "engine/core/log.h"
#include "engine/io/endpoint.h"
#include "engine/io/io_error.h"

namespace game {

using engine::Log;

SocketClient::~SocketClient() {
    loop_.Invoke([this] {
        lookup_.reset();
        client.reset();
    });
}

bool SocketClient::ConnectServer(const std::string& host, int port) {
    Log::Info(" SocketClient >> {}    {}", host, port);
    try {
        loop_.Invoke([&] {
            lookup_.emplace(loop_, host, port,
                            [this](auto endpoints, const std::string& error) { Open(endpoints, error); });
            state_ = State::kConnecting;
        });
    } catch (const engine::io::IoError& error) {
        Log::Error("{}", error.what());
        return false;
    }
    return true;
}

void SocketClient::Open(const std::vector<engine::io::Endpoint>& endpoints, const std::string& error) {
    lookup_.reset();
    if (!error.empty()) {
        Log::Error("{}", error);
    } else if (endpoints.empty()) {
        Log::Info("Ipaddress length 0");
    }
    if (endpoints.empty()) {
        state_ = State::kClosed;
        if (unresolved_ == Unresolved::kFails) Report(kConnectFailed);
        return;
    }
    client.emplace(loop_, endpoints, Handlers());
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
    if (lookup_) {  // Nothing has been reported of an attempt that has no socket yet.
        lookup_.reset();
        state_ = State::kClosed;
    }
    if (!client) return;
    client.reset();
    state_ = State::kClosed;
    Report(event);
}

}  // namespace game
