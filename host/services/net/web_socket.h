#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "host/services/net/channel.h"

namespace Tavrin::Transport::Web {

/// A channel over one WebSocket connection ("ws://host:port/path"): one binary message per message. It alone
/// pairs a request with the next received message of a given type, without any field in the messages.
class WebSocket : public IChannel {
public:
    WebSocket(std::string url, std::unique_ptr<INetworkSerialized> codec);
    // Closing throws only where the standard library fails (a lock, a thread, an allocation), after which the
    // program cannot go on.
    ~WebSocket() override;  // NOLINT(bugprone-exception-escape)

    bool IsConnected() const override;
    /// Starts an attempt, which has ten seconds to open, and returns at once. The task finishes on the main
    /// thread once the attempt has ended, whatever its outcome, before the handlers hear of it: activation
    /// when it opened, else the reason and the close. Sends made meanwhile wait for it.
    Task<> Connect() override;
    using IChannel::WriteAndFlush;
    /// Sends the encoded buffer's whole storage; fails when the send does.
    Task<> WriteAndFlush(const Message& message) override;
    /// Blocks until the close has ended, for at most five seconds; an attempt under way is given up at once.
    Task<> Close() override;

protected:
    Task<Message> WriteAndFlush(std::type_index reply, const Message& message) override;

private:
    class Client;

    void OnConnectCompletion();
    void OnWebSocketCrashErrord(std::exception_ptr error);
    /// False once the channel holds as much as it may; `resume` is called once it has room again.
    bool OnWebSocketRecvied(std::vector<std::uint8_t> bytes, std::function<void()> resume);
    void OnWebSocketClosed();
    /// The attempt's task finishes, whether it opened or not.
    void EndAttempt();
    /// Typed requests cannot be answered once the connection is gone.
    void FailWaiting(std::exception_ptr why);

    std::shared_ptr<Client> _websocket;
    std::string url;
    std::shared_ptr<INetworkSerialized> serialized;
    std::shared_ptr<TaskCompletionSource> taskCompletionSource;
    std::map<std::type_index, std::vector<Task<Message>>> waitingList;
};

}  // namespace Tavrin::Transport::Web
