#include "engine/ui/sprite_mesh.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine::ui {
namespace {

using Polygon = std::vector<PatchCorner>;

/// The side of a line through `point` that `normal` points to.
struct HalfPlane {
    Vec2 point;
    Vec2 normal;
};

Polygon Cut(const Polygon& polygon, const HalfPlane& keep) {
    Polygon kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const PatchCorner& from = polygon[i];
        const PatchCorner& to = polygon[(i + 1) % polygon.size()];
        const float from_side = glm::dot(from.position - keep.point, keep.normal);
        const float to_side = glm::dot(to.position - keep.point, keep.normal);
        if (from_side >= 0) kept.push_back(from);
        if (from_side * to_side < 0) {
            const float t = from_side / (from_side - to_side);
            kept.push_back({glm::mix(from.position, to.position, t), glm::mix(from.uv, to.uv, t)});
        }
    }
    return kept;
}

void AppendInside(const std::vector<Patch>& patches, std::initializer_list<HalfPlane> region,
                  std::vector<Patch>& inside) {
    for (const Patch& patch : patches) {
        Polygon polygon(patch.begin(), patch.end());
        for (const HalfPlane& side : region) polygon = Cut(polygon, side);
        for (size_t i = 2; i < polygon.size(); i += 2) {
            inside.push_back(
                {polygon[0], polygon[i - 1], polygon[i], polygon[std::min(i + 1, polygon.size() - 1)]});
        }
    }
}

/// `turn` is 1 for clockwise and -1 for counter-clockwise. A sector is convex up to a half turn.
void AppendSector(const std::vector<Patch>& patches, Vec2 center, float turn, float amount,
                  std::vector<Patch>& inside) {
    const float angle = amount * 2 * kPi;
    const HalfPlane first_half{center, {turn, 0}};
    const HalfPlane second_half{center, {-turn, 0}};
    const HalfPlane behind_hand{center, {-turn * std::cos(angle), std::sin(angle)}};
    if (amount <= 0.5f) return AppendInside(patches, {first_half, behind_hand}, inside);
    AppendInside(patches, {first_half}, inside);
    AppendInside(patches, {second_half, behind_hand}, inside);
}

}  // namespace

Patch StretchedPatch(const Rect& area, const Rect& uv) {
    return {{{area.min, uv.min},
             {{area.max.x, area.min.y}, {uv.max.x, uv.min.y}},
             {area.max, uv.max},
             {{area.min.x, area.max.y}, {uv.min.x, uv.max.y}}}};
}

std::vector<Patch> SlicedPatches(const Rect& area, Vec2 picture_size, const Edges& border) {
    if (area.empty()) return {};
    const Vec2 low{border.left, border.bottom};
    const Vec2 high{border.right, border.top};
    const Vec2 room = area.size() / glm::max(low + high, area.size());
    const float scale = std::min(room.x, room.y);
    const Vec2 lines[] = {area.min, area.min + low * scale, area.max - high * scale, area.max};
    const Vec2 uvs[] = {{0, 0}, low / picture_size, 1.0f - high / picture_size, {1, 1}};

    std::vector<Patch> patches;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const Rect cell{{lines[x].x, lines[y].y}, {lines[x + 1].x, lines[y + 1].y}};
            const Rect uv{{uvs[x].x, uvs[y].y}, {uvs[x + 1].x, uvs[y + 1].y}};
            if (!cell.empty()) patches.push_back(StretchedPatch(cell, uv));
        }
    }
    return patches;
}

std::vector<Patch> FilledPatches(std::vector<Patch> patches, const Rect& area, Fill fill, float amount) {
    if (fill == Fill::kNone || amount >= 1) return patches;
    std::vector<Patch> shown;
    if (!(amount > 0)) return shown;
    const Vec2 from_low = area.At(Vec2(amount));
    const Vec2 from_high = area.At(Vec2(1 - amount));
    switch (fill) {
        case Fill::kNone:
            break;
        case Fill::kLeft:
            AppendInside(patches, {{from_low, {-1, 0}}}, shown);
            break;
        case Fill::kRight:
            AppendInside(patches, {{from_high, {1, 0}}}, shown);
            break;
        case Fill::kBottom:
            AppendInside(patches, {{from_low, {0, -1}}}, shown);
            break;
        case Fill::kTop:
            AppendInside(patches, {{from_high, {0, 1}}}, shown);
            break;
        case Fill::kClockwise:
            AppendSector(patches, area.center(), 1, amount, shown);
            break;
        case Fill::kCounterClockwise:
            AppendSector(patches, area.center(), -1, amount, shown);
            break;
    }
    return shown;
}

}  // namespace engine::ui
