#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace localserver {

/// The library's server, held to what a slow or greedy client may take of it. A request has a short time
/// to arrive whole, unless a pre-routing handler calls `AllowUpload`, which gives its body the upload
/// deadline and holds it to a least rate, as it holds every answer. Connections are taken in as they are
/// accepted and wait for a worker without holding one, a few of each address and a bounded number in all,
/// and only once the client has sent something: one that stays silent is let go without ever having one;
/// one address is served on at most eight workers at once, and the last few free workers go only to
/// addresses that are not being served yet, so that a machine that comes later is not queued behind the
/// slow connections of those already here.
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

    /// Threads are cheap, and each slow client holds one for as long as its request may take.
    static constexpr std::size_t kWorkers = 32;
    /// Connections of one address being served at once: a launcher downloads ten files together.
    static constexpr std::size_t kMostServedPerAddress = 8;
    /// Connections of one address that wait for their turn; any more are answered that the server is busy.
    static constexpr std::size_t kMostWaitingPerAddress = 32;
    /// Connections that wait for their turn, of every address together: each holds a descriptor, which
    /// the game's links need too.
    static constexpr std::size_t kMostWaiting = 256;
    /// Workers that an address already being served cannot take.
    static constexpr std::size_t kKeptForNewcomers = kWorkers / 4;

    explicit HttpServer(Limits limits);
    ~HttpServer() override;

    /// From a pre-routing handler: the request being routed on this thread is an upload.
    static void AllowUpload();
    /// Once bound: lets as many connections wait to be accepted as the system allows, where the library
    /// lets five, so that a burst of them is not reset.
    void WidenBacklog();

private:
    class Dispatch;

    /// On the listening thread, as each connection is accepted: it waits its turn or is refused at once.
    bool process_and_close_socket(socket_t socket) override;
    void Work();
    /// Watches the waiting connections that have sent nothing yet: each is given its turn once it sends, and
    /// let go once it has been silent for as long as a connection may be.
    void Watch();
    void Serve(socket_t socket);
    /// Ends the workers once those being served are done; the connections still waiting are closed.
    void Stop();
    /// Has the watcher look at the waiting connections again.
    void Wake();

    struct Waiting {
        socket_t socket;
        std::uint64_t arrival;
        std::chrono::steady_clock::time_point since;
        bool heard = false;  ///< Sent something, or closed: it may have its turn.
    };
    struct Address {
        std::size_t served = 0;
        std::deque<Waiting> waiting;
    };
    /// Refuses the newest waiting connection of the address with the most waiting, when it has more than
    /// the newcomer's address would have with the newcomer: a crowd of one machine's connections does not
    /// keep another machine out. Under the lock.
    void MakeRoomFor(const Address& newcomer);
    /// The address whose turn it is, or end(): the least served of those that may be, and of those the one
    /// whose first connection that was heard has waited longest. Under the lock.
    std::map<std::string, Address>::iterator NextTurn();
    /// The first connection of the address that was heard, or end().
    static std::deque<Waiting>::iterator FirstHeard(Address& address);

    Limits limits_;
    std::mutex mutex_;
    std::condition_variable turn_;
    /// By each address's machine (`AddressShare`).
    std::map<std::string, Address> addresses_;
    std::size_t waiting_ = 0;
    std::size_t serving_ = 0;
    std::uint64_t arrivals_ = 0;
    bool stopping_ = false;
    /// Written to when a connection arrives, so that the watcher watches it too.
    std::array<int, 2> wake_{-1, -1};
    std::vector<std::thread> workers_;
    std::thread watcher_;
};

}  // namespace localserver
