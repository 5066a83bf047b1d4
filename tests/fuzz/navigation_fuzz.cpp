// A map's files as its author may get them wrong: the navigation mesh, and the grid of grass, with the
// questions that units then ask of them. The first byte says which.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "game/battle/obstancle.h"
#include "game/units/nav/nav_mesh.h"

namespace {

void AskTheMesh(std::string_view text) {
    game::navMeshInfo mesh;
    try {
        mesh.Parse(text);
    } catch (const std::runtime_error&) {
        return;
    }
    constexpr int kSpan = game::navMeshInfo::BLOCK_SIZE * game::navMeshInfo::BLOCK_NUM;
    constexpr int kStep = kSpan / 16;
    for (int x = -kStep; x <= kSpan + kStep; x += kStep) {
        for (int y = -kStep; y <= kSpan + kStep; y += kStep) (void)mesh.can_move(x, y);
    }
}

void AskTheGrass(std::string_view text) {
    game::obstancle grass;
    try {
        grass.Parse(text);
    } catch (const std::runtime_error&) {
        return;
    }
    for (int y = -1; y <= grass.get_y(); ++y) {
        for (int x = -1; x <= grass.get_x(); ++x) (void)grass.get(x, y);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2) {
        AskTheGrass(text);
    } else {
        AskTheMesh(text);
    }
    return 0;
}
