#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Tavrin::Bridge {

/// The line-by-line link between the editor and the page that hosts it: one JSON text per line each way.
/// Received lines reach the handler on the main thread, in order.
class PageChannel {
public:
    using LineHandler = std::function<void(const std::string& line)>;

    virtual ~PageChannel() = default;
    /// A line to the page; the line feed is added.
    virtual void Send(const std::string& line) = 0;

    /// Standard input and output.
    static std::unique_ptr<PageChannel> Console(LineHandler on_line);
    /// A connection to the page's host listening on this machine's loopback address. Throws when it cannot
    /// be reached.
    static std::unique_ptr<PageChannel> Loopback(std::uint16_t port, LineHandler on_line);
};

}  // namespace Tavrin::Bridge
