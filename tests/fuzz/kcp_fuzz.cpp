// One end of a KCP conversation, driven as the launcher's channel drives it, that takes the input's datagrams
// as its peer's: its clock moves on, it sends messages of its own and takes every whole message it has.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/io/kcp/kcp.h"

namespace {

constexpr std::uint32_t kConversation = 7;

/// The input, a byte at a time; zeros once it runs out.
class Script {
public:
    explicit Script(std::span<const std::uint8_t> input) : input_(input) {}
    bool done() const { return at_ >= input_.size(); }
    std::uint8_t Byte() { return at_ < input_.size() ? input_[at_++] : 0; }
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        const std::span<const std::uint8_t> bytes = input_.subspan(at_, std::min(count, input_.size() - at_));
        at_ += bytes.size();
        return bytes;
    }

private:
    std::span<const std::uint8_t> input_;
    std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Script script({data, size});
    engine::io::kcp::Kcp kcp(kConversation, [](std::span<const std::uint8_t>) {});
    const std::uint8_t setup = script.Byte();
    kcp.SetStream(setup & 1);
    kcp.NoDelay(setup >> 1 & 1, 10, 2, setup >> 2 & 1);
    kcp.SetMtu(64 + (setup >> 3) * 32);
    std::uint32_t now = 0;
    while (!script.done()) {
        switch (script.Byte() % 4) {
            case 0: {
                // A datagram: its length in two bytes, then its bytes.
                const std::size_t length = script.Byte() | script.Byte() << 8;
                kcp.Input(script.Bytes(length));
                break;
            }
            case 1:
                now += script.Byte() * 10u;
                kcp.Update(now);
                break;
            case 2: {
                const std::vector<std::uint8_t> message(script.Byte() * 13u, script.Byte());
                kcp.Send(message);
                break;
            }
            default: {
                // Now and then a buffer too small for the message, which must leave it queued.
                const int whole = kcp.PeekSize();
                std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(whole, 0)));
                if (whole > 0 && script.Byte() % 4 == 0) out.pop_back();
                kcp.Recv(out);
                break;
            }
        }
    }
    return 0;
}
