#include "engine/desktop/flat_parts.h"

#include <algorithm>
#include <cmath>

#include "engine/desktop/texture_pages.h"

namespace engine::desktop {
namespace {

/// Texels read beyond those whose centres a part spans: smoothing reads the next one, and rounding where
/// the driver places a sample may reach one more.
constexpr int kReach = 2;

}  // namespace

std::vector<FlatPart> FlatSlices(const Bitmap& bitmap, Vec2 size, const ui::Edges& border) {
    std::vector<FlatPart> parts;
    if (bitmap.pixels.empty() || size.x <= 0 || size.y <= 0) return parts;
    // As the slices cut the picture's texture positions.
    const float us[] = {0, border.left / size.x, 1 - border.right / size.x, 1};
    const float vs[] = {0, border.bottom / size.y, 1 - border.top / size.y, 1};
    const auto texels = [](float from, float to, int count) {
        const int first = static_cast<int>(std::floor(from * float(count) - 0.5f)) - kReach + 1;
        const int last = static_cast<int>(std::floor(to * float(count) - 0.5f)) + kReach;
        return std::pair(std::clamp(first, 0, count - 1), std::clamp(last, 0, count - 1));
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const ui::Rect uv{{us[column], vs[row]}, {us[column + 1], vs[row + 1]}};
            if (uv.empty()) continue;
            const auto [left, right] = texels(uv.min.x, uv.max.x, bitmap.width);
            const auto [bottom, top] = texels(uv.min.y, uv.max.y, bitmap.height);
            // Bitmap rows run from the top.
            const auto at = [&](int x, int y) {
                return bitmap.pixels[static_cast<size_t>(bitmap.height - 1 - y) * bitmap.width + x];
            };
            const std::uint32_t texel = at(left, bottom);
            bool same = true;
            for (int y = bottom; y <= top && same; ++y) {
                for (int x = left; x <= right && same; ++x) same = at(x, y) == texel;
            }
            if (same) parts.push_back({uv, texel});
        }
    }
    return parts;
}

const FlatPart* FlatPartHolding(const std::vector<FlatPart>& parts, const ui::Rect& uv) {
    const auto holds = [&](const FlatPart& part) {
        return part.uv.Contains(uv.min) && part.uv.Contains(uv.max);
    };
    const auto found = std::ranges::find_if(parts, holds);
    return found == parts.end() ? nullptr : &*found;
}

}  // namespace engine::desktop
