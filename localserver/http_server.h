#pragma once

#include <httplib.h>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace localserver {

/// The library's server, held to what a slow or greedy client may take of it. A request has a short time
/// to arrive whole, unless a pre-routing handler calls `AllowUpload`, which gives its body the upload
/// deadline and holds it to a least rate, as it holds every answer; and one address is served on at most
/// half the workers at once, its further connections waiting their turn without holding a worker.
class HttpServer final : public httplib::Server {
public:
    struct Limits {
        /// For the request line, the headers and any body but an upload's.
        std::chrono::milliseconds request{10'000};
        /// For an upload, from the end of its headers.
        std::chrono::milliseconds upload{10 * 60'000};
        /// Bytes a second that an upload's body and every answer keep to, on average, once they have had
        /// a few seconds to get going.
        std::size_t least_rate = 32 * 1024;
    };

    static constexpr std::size_t kWorkers = 16;
    /// Connections of one address being served at once: a launcher downloads ten files together.
    static constexpr std::size_t kMostServedPerAddress = kWorkers / 2;
    /// Connections of one address that wait for their turn; any more are answered that the server is busy.
    static constexpr std::size_t kMostWaitingPerAddress = 32;

    explicit HttpServer(Limits limits);
    ~HttpServer() override;

    /// From a pre-routing handler: the request being routed on this thread is an upload.
    static void AllowUpload();
    /// Once bound: lets as many connections wait to be accepted as the system allows, where the library
    /// lets five, so that a burst of them is not reset.
    void WidenBacklog();

private:
    bool process_and_close_socket(socket_t socket) override;
    void Serve(socket_t socket);
    /// The next connection of `address` that waits, or INVALID_SOCKET once none does.
    socket_t NextOf(const std::string& address);

    struct Address {
        std::size_t served = 0;
        std::deque<socket_t> waiting;
    };

    Limits limits_;
    std::mutex mutex_;
    /// By each address's machine (`AddressShare`).
    std::map<std::string, Address> addresses_;
};

}  // namespace localserver
