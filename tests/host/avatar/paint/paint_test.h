#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/image.h"
#include "engine/core/launch_resets.h"
#include "host/avatar/paint/drawing_setting.h"
#include "host/core/binary_extension.h"
#include "tests/support/world_test.h"

namespace test {

/// A fresh brush for each test: the stamp, white, width 4, the pen.
class PaintTest : public CountedFailuresTest {
protected:
    PaintTest() { Tavrin::Paint::DrawingSetting::instance().Initialized(); }
    ~PaintTest() override { engine::LaunchResets::RunAll(); }
};

/// The MD5 of the pixels, which tells two pictures apart.
inline std::string Digest(const engine::Image& image) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(image.pixels.data());
    return Tavrin::BinaryExtension::GetMd5(
        Tavrin::BinaryExtension::Bytes(bytes, bytes + image.pixels.size() * sizeof(engine::Pixel)));
}

/// How many pixels have any alpha.
inline int Covered(const engine::Image& image) {
    int count = 0;
    for (const engine::Pixel& pixel : image.pixels) count += pixel.a > 0;
    return count;
}

/// The sum of every channel of every pixel.
inline std::uint64_t PixelSum(const engine::Image& image) {
    std::uint64_t sum = 0;
    for (const engine::Pixel& pixel : image.pixels) sum += pixel.r + pixel.g + pixel.b + pixel.a;
    return sum;
}

}  // namespace test
