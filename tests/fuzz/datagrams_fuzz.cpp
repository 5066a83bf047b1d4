// The battle link's reliable UDP: a client and a server host that shake hands and talk over a network that
// the input runs, dropping, corrupting, replaying and forging datagrams on the way, from the peers and from a
// stranger, while either side sends, closes or waits.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/io/rudp/host.h"

namespace {

using namespace engine::io::rudp;
using engine::io::Endpoint;

const Endpoint kClient{"10.0.0.1", 1000};
const Endpoint kServer{"10.0.0.2", 2000};
const Endpoint kStranger{"10.0.0.3", 3000};

struct Datagram {
    Endpoint from, to;
    std::string bytes;
};

/// The input, a byte at a time; zeros once it runs out.
class Script {
public:
    Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Unlike Byte, this stops where the input ends instead of padding with zeros: asked for 200
    // with 5 left, it returns 5.
    std::string Bytes(std::size_t count) {
        std::string bytes;
        while (count-- > 0 && !done()) bytes += static_cast<char>(Byte());
        return bytes;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Two hosts joined by one queue. What either transmits waits in `in_flight_` until a step takes it
// out or time advances. The clock moves only in Advance, so the other steps happen at a single
// instant.
class Network {
public:
    Network() : client_(Make(kClient), 0), server_(Make(kServer), 2) {}

    void Play(Script& script) {
        client_.Connect(kServer, now_);
        while (!script.done()) Step(script);
        Advance(Time(4000));  // Past the time-out, so that whatever is left ends.
    }

private:
    Local Make(const Endpoint& self) {
        // The bytes are copied because the queued datagram outlives the call. Once `kMostInFlight`
        // are waiting, a new one is silently lost.
        return {.guid = self.port,
                .timeout = Time(3000),
                .max_held_bytes = 64 * 1024,
                .transmit = [this, self](const Endpoint& to, std::string_view bytes) {
                    if (in_flight_.size() < kMostInFlight)
                        in_flight_.push_back({self, to, std::string(bytes)});
                }};
    }

    Host* At(const Endpoint& endpoint) {
        if (endpoint == kClient) return &client_;
        if (endpoint == kServer) return &server_;
        return nullptr;
    }

    // A datagram to the stranger vanishes here, as no host has that address. Receive may transmit
    // replies, which join the back of the queue.
    void Deliver(const Datagram& datagram) {
        if (Host* host = At(datagram.to)) host->Receive(datagram.from, datagram.bytes, now_);
    }

    void Step(Script& script) {
        switch (script.Byte() % 10) {
            case 0:
            case 1:
                return Pass(script, /*deliver=*/true);
            case 2:
                return Pass(script, /*deliver=*/false);
            case 3: {
                if (in_flight_.empty()) return;
                Datagram changed = in_flight_.front();
                in_flight_.pop_front();
                // An empty datagram goes on unchanged, since a remainder by 0 is undefined. The `|
                // 1` keeps the mask from being zero, so at least the lowest bit flips: a script
                // byte of 0 gives 1. The mask is read before the position, because an assignment
                // evaluates its right side first.
                if (!changed.bytes.empty())
                    changed.bytes[script.Byte() % changed.bytes.size()] ^= script.Byte() | 1;
                return Deliver(changed);
            }
            case 4: {
                if (!in_flight_.empty()) in_flight_.push_back(in_flight_.front());  // A replay, later.
                return;
            }
            case 5: {
                const Endpoint from = script.Byte() % 2 ? kStranger : kClient;
                return Deliver({from, kServer, script.Bytes(script.Byte())});
            }
            case 6:
                return Deliver({kStranger, kClient, script.Bytes(script.Byte())});
            case 7: {
                // Three script bytes make a message of up to 255 * 97 = 24735 equal bytes, so
                // short inputs still reach long messages.
                const std::size_t size = script.Byte() * 97;
                const std::string message(size, static_cast<char>(script.Byte()));
                const bool from_client = script.Byte() % 2;
                (from_client ? client_ : server_)
                    .Send(from_client ? kServer : kClient, MessageId::kUser, message, now_);
                return;
            }
            case 8: {
                const bool by_client = script.Byte() % 2;
                (by_client ? client_ : server_).Close(by_client ? kServer : kClient, script.Byte() % 2, now_);
                return;
            }
            default:
                return Advance(Time(10 * (script.Byte() + 1)));
        }
    }

    // Takes 1 to 8 datagrams from the front, fewer if the queue empties. Replies to delivered ones
    // can be taken in the same pass.
    void Pass(Script& script, bool deliver) {
        for (int count = script.Byte() % 8 + 1; count > 0 && !in_flight_.empty(); --count) {
            const Datagram next = std::move(in_flight_.front());
            in_flight_.pop_front();
            if (deliver) Deliver(next);
        }
        Drain();
    }

    // Every 10 units both hosts update, then the queue is delivered until empty, replies included,
    // so the inner loop ends only when the hosts stop answering each other. From time T, a
    // duration of 4000 runs 400 rounds, the last at T + 3990.
    void Advance(Time duration) {
        for (const Time end = now_ + duration; now_ < end; now_ += Time(10)) {
            client_.Update(now_);
            server_.Update(now_);
            while (!in_flight_.empty()) {
                const Datagram next = std::move(in_flight_.front());
                in_flight_.pop_front();
                Deliver(next);
            }
            Drain();
        }
    }

    // Packets are discarded unread: their contents are not compared with what was sent.
    void Drain() {
        while (client_.NextPacket()) continue;
        while (server_.NextPacket()) continue;
    }

    static constexpr std::size_t kMostInFlight = 4096;

    Time now_{};
    std::deque<Datagram> in_flight_;
    // The hosts come after the queue because their `transmit` pushes into it: it is built before
    // them and destroyed after them.
    Host client_;
    Host server_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Script script(data, size);
    Network().Play(script);
    return 0;
}
