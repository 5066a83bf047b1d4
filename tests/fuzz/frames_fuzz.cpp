// A peer's TCP stream: frames cut anywhere, with bodies that may be compressed, read as the server reads a
// stranger's before sign-in and a player's after it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/net/proto/battle_op.pb.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/frame.h"

namespace {

constexpr std::size_t kStrangersLargestBody = 16 * 1024;

void Read(std::string_view bytes, std::size_t largest_body) {
    game::FrameReader reader(largest_body);
    // The stream arrives in two pieces, cut where its first byte says.
    const std::size_t cut = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % (bytes.size() + 1);
    try {
        for (const std::string_view piece : {bytes.substr(0, cut), bytes.substr(cut)}) {
            reader.Append(piece);
            while (const auto frame = reader.Next()) {
                try {
                    (void)game::Decode<protocol::game::msg_battle_op>(frame->body);
                } catch (const std::exception&) {
                }
            }
        }
    } catch (const game::FrameError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Read(bytes, kStrangersLargestBody);
    Read(bytes, game::kMaxBodySize);
    return 0;
}
