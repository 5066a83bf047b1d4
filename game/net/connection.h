#pragma once

#include <string>
#include <string_view>

#include "game/net/proto/frame.h"
#include "game/shell/s_net_message.h"

namespace game {

/// What a connect whose host does not resolve tells, beside its own log line. Whether it resolves may be
/// known only after the call, as the name server is asked off the main thread.
enum class Unresolved {
    kSilent,  ///< Nothing.
    kFails,   ///< A failed connect, once it is known later; at once, only by the call's result.
};

/// One attempt to reach a server and, if it succeeds, the link that follows. It touches no game state: all it
/// learns goes into the network manager's queue under its name. Destroying it closes it without an event.
class Connection {
public:
    virtual ~Connection() = default;

    /// False when the address is known at once not to resolve: no event will follow.
    virtual bool SendConnect(const std::string& addr, int port, Unresolved unresolved) = 0;
    /// Sends one framed buffer, or logs and drops it while the link is not up.
    virtual void SendMessage(std::string frame) = 0;
    virtual void Close() = 0;

    virtual bool is_close() const = 0;

protected:
    explicit Connection(std::string name) : m_name(std::move(name)) {}

    void Report(opclient_t event) const;
    /// Queues the frames that `bytes` completes. False when the stream has become unusable.
    [[nodiscard]] bool ExtractFrames(std::string_view bytes);

private:
    const std::string m_name;
    FrameReader reader;
};

}  // namespace game
