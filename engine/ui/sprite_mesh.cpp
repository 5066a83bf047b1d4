#include "engine/ui/sprite_mesh.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>

namespace engine::ui {
namespace {

using Polygon = std::vector<PatchCorner>;

/// The side of a line through `point` that `normal` points to.
struct HalfPlane {
    Vec2 point;
    Vec2 normal;
};

/// Keeps the part of the polygon on that side, of its corners' positions or, `in_picture`, their uv.
Polygon Cut(const Polygon& polygon, const HalfPlane& keep, bool in_picture = false) {
    Polygon kept;
    const auto side = [&](const PatchCorner& corner) {
        return glm::dot((in_picture ? corner.uv : corner.position) - keep.point, keep.normal);
    };
    for (size_t i = 0; i < polygon.size(); ++i) {
        const PatchCorner& from = polygon[i];
        const PatchCorner& to = polygon[(i + 1) % polygon.size()];
        const float from_side = side(from);
        const float to_side = side(to);
        if (from_side >= 0) kept.push_back(from);
        if (from_side * to_side < 0) {
            const float t = from_side / (from_side - to_side);
            kept.push_back({glm::mix(from.position, to.position, t), glm::mix(from.uv, to.uv, t)});
        }
    }
    return kept;
}

/// A convex polygon as patches that fan out from its first corner, as a patch's two triangles do.
void AppendFan(const Polygon& polygon, std::vector<Patch>& patches) {
    for (size_t i = 2; i < polygon.size(); i += 2)
        patches.push_back(
            {polygon[0], polygon[i - 1], polygon[i], polygon[std::min(i + 1, polygon.size() - 1)]});
}

void AppendInside(const std::vector<Patch>& patches, std::initializer_list<HalfPlane> region,
                  std::vector<Patch>& inside) {
    for (const Patch& patch : patches) {
        Polygon polygon(patch.begin(), patch.end());
        for (const HalfPlane& side : region) polygon = Cut(polygon, side);
        AppendFan(polygon, inside);
    }
}

/// Whether the corner `of` lies where the triangle of the first three puts its uv: then the picture runs
/// evenly over the whole patch, and any part of it is drawn as its triangles draw it.
bool Flat(const Patch& patch, size_t of) {
    const Vec2 du1 = patch[1].uv - patch[0].uv, du2 = patch[2].uv - patch[0].uv;
    const float det = du1.x * du2.y - du1.y * du2.x;
    if (det == 0) return false;
    const Vec2 d = patch[of].uv - patch[0].uv;
    // d as a sum of du1 and du2, then the same sum of the positions' steps.
    const float a = (d.x * du2.y - d.y * du2.x) / det, b = (du1.x * d.y - du1.y * d.x) / det;
    const Vec2 expected = patch[0].position + a * (patch[1].position - patch[0].position) +
                          b * (patch[2].position - patch[0].position);
    const Vec2 extent =
        glm::abs(patch[1].position - patch[0].position) + glm::abs(patch[2].position - patch[0].position);
    constexpr float kSlack = 1e-5f;
    return glm::all(glm::lessThanEqual(glm::abs(expected - patch[of].position), extent * kSlack + kSlack));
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

void AppendWithin(const Patch& patch, const Rect& uv, std::vector<Patch>& within) {
    Rect around{patch[0].uv, patch[0].uv};
    for (const PatchCorner& corner : patch) around = around.Union({corner.uv, corner.uv});
    if (uv.Contains(around.min) && uv.Contains(around.max)) {
        within.push_back(patch);
        return;
    }
    if (around.Intersection(uv).empty()) return;
    const std::initializer_list<HalfPlane> sides = {
        {uv.min, {1, 0}}, {uv.min, {0, 1}}, {uv.max, {-1, 0}}, {uv.max, {0, -1}}};
    const auto cut = [&](Polygon polygon) {
        for (const HalfPlane& side : sides) polygon = Cut(polygon, side, /*in_picture=*/true);
        AppendFan(polygon, within);
    };
    // Otherwise each triangle maps the picture its own way, and is cut on its own.
    if (Flat(patch, 3)) {
        cut(Polygon(patch.begin(), patch.end()));
    } else {
        cut({patch[0], patch[1], patch[2]});
        cut({patch[0], patch[2], patch[3]});
    }
}

bool AppendWithinUpright(const Patch& patch, std::span<const Rect> parts, std::vector<Patch>& within) {
    // As a stretched patch lies: its corners round an upright rectangle from the bottom left, each axis of
    // the picture along the same axis of the rectangle, mirrored or not.
    const PatchCorner& low = patch[0];
    const PatchCorner& high = patch[2];
    const auto mixed = [](const PatchCorner& x_from, const PatchCorner& y_from) {
        return PatchCorner{{x_from.position.x, y_from.position.y}, {x_from.uv.x, y_from.uv.y}};
    };
    const auto same = [](const PatchCorner& a, const PatchCorner& b) {
        return a.position == b.position && a.uv == b.uv;
    };
    if (!same(patch[1], mixed(high, low)) || !same(patch[3], mixed(low, high)) ||
        !glm::all(glm::notEqual(low.uv, high.uv)) || !glm::all(glm::notEqual(low.position, high.position)))
        return false;
    // One position for each uv along each axis, however it is reached: bands that meet, meet exactly, and
    // so do their edges and the patch's, where the patches beside it go on.
    const Vec2 scale = (high.position - low.position) / (high.uv - low.uv);
    const auto place = [&](Vec2 uv) {
        Vec2 position = low.position + (uv - low.uv) * scale;
        for (int axis = 0; axis < 2; ++axis) {
            if (uv[axis] == low.uv[axis]) position[axis] = low.position[axis];
            if (uv[axis] == high.uv[axis]) position[axis] = high.position[axis];
        }
        return position;
    };
    const Vec2 uv_min = glm::min(low.uv, high.uv), uv_max = glm::max(low.uv, high.uv);
    for (const Rect& part : parts) {
        const Vec2 from = glm::max(uv_min, part.min), to = glm::min(uv_max, part.max);
        if (!(from.x < to.x && from.y < to.y)) continue;
        // The corner on the side of the patch's first, where the picture runs the other way.
        const glm::bvec2 mirrored = glm::lessThan(high.uv, low.uv);
        const Vec2 first(mirrored.x ? to.x : from.x, mirrored.y ? to.y : from.y);
        const Vec2 last(mirrored.x ? from.x : to.x, mirrored.y ? from.y : to.y);
        const PatchCorner a{place(first), first};
        const PatchCorner c{place(last), last};
        within.push_back({a, mixed(c, a), c, mixed(a, c)});
    }
    return true;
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
