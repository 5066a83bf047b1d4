#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/services/net/channel.h"

namespace Tavrin::Transport {

/// A channel over one TCP stream. Sends leave one at a time in call order; received bytes gather in a buffer
/// of fixed size and are cut into messages by the codec's MessageLength. Connect and send tasks finish on the
/// main thread, before the handlers hear of it.
class TCPChannel : public IChannel {
public:
    static constexpr int kReceiveBufferSize = 10485760;
    static constexpr int kReceivePieceSize = 10240;

    /// `address` is a numeric IP address.
    TCPChannel(std::string address, std::uint16_t port, std::unique_ptr<INetworkSerialized> codec);
    // Closing throws only where the standard library fails (a lock, a thread, an allocation), after which the
    // program cannot go on.
    ~TCPChannel() override;  // NOLINT(bugprone-exception-escape)

    bool IsConnected() const override;
    /// Fails at once for an address that is not numeric, or for a channel that was closed.
    Task<> Connect() override;
    using IChannel::WriteAndFlush;
    /// Fails when the channel is not connected or the send fails; sends still queued when the connection ends
    /// fail too.
    Task<> WriteAndFlush(const Message& message) override;
    /// Tells every handler, disposes them and empties the list.
    Task<> Close() override;

private:
    class Stream;
    std::shared_ptr<Stream> stream_;
};

}  // namespace Tavrin::Transport
