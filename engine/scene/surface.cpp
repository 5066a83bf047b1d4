/*
 * Builds shapes as points and index triples, by turning a profile about the y axis or by filling
 * an outline, and reshapes them afterwards. Lathe lays out rows of points and Prism two rings, and
 * JoinRows fills the bands between them. Both builders drop empty triangles and then spread the
 * gradient. FaceNormal takes a triangle's front from the order of its corners, so each run of
 * three indices must stay together.
 */
#include "engine/scene/surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>
#include <stdexcept>

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;

template <typename Vector>
Vector UnitOrZero(Vector vector) {
    const float length = glm::length(vector);
    return length > 0 ? vector / length : vector;
}

// Adds the unit directions of the pieces on both sides, so that a long piece counts no more than a
// short one. An open end has one piece to go by; a closed profile looks past its seam, which gives
// both ends the same normal.
Vec2 ProfileNormal(std::span<const Vec2> profile, size_t index) {
    const size_t last = profile.size() - 1;
    const bool closed = glm::distance(profile.front(), profile.back()) < kTiny;
    const Vec2 here = profile[index];
    const Vec2 before = index > 0 ? profile[index - 1] : closed ? profile[last - 1] : here;
    const Vec2 after = index < last ? profile[index + 1] : closed ? profile[1] : here;
    const Vec2 tangent = UnitOrZero(UnitOrZero(here - before) + UnitOrZero(after - here));
    // A pole with a flat enough slope points straight along the axis, while a sharp tip keeps its
    // slanted normals. From (0, 0) to (1, 0.5) the slope is 0.5, below 0.75, so the normal is (0,
    // -1).
    const bool blunt_pole = std::abs(here.x) < kTiny && std::abs(tangent.y) < 0.75f * std::abs(tangent.x);
    return blunt_pole ? Vec2(0, -glm::sign(tangent.x)) : Vec2(tangent.y, -tangent.x);
}

/// Positive when a, b, c run clockwise as seen from above.
float Turn(Vec2 a, Vec2 b, Vec2 c) { return (b.y - a.y) * (c.x - a.x) - (b.x - a.x) * (c.y - a.y); }

/// Cuts ears off a clockwise outline until none is left.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& outline) {
    std::vector<uint32_t> left(outline.size());
    std::iota(left.begin(), left.end(), 0);
    std::vector<uint32_t> indices;
    for (size_t tried = 0; left.size() >= 3; std::rotate(left.begin(), left.begin() + 1, left.end())) {
        const Vec2 a = outline[left[0]], b = outline[left[1]], c = outline[left[2]];
        // Points that coincide with a or c do not block the ear, so an outline may touch itself
        // there.
        const auto inside = [&](uint32_t index) {
            const Vec2 p = outline[index];
            return p != a && p != c && Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
        };
        const float turn = Turn(a, b, c);
        // A corner on a straight line is cut whatever lies around it, or it could never go. A
        // square gives 0, 1, 2 and then 2, 3, 0.
        if (std::abs(turn) < kTiny || (turn > 0 && std::none_of(left.begin() + 3, left.end(), inside))) {
            indices.insert(indices.end(), left.begin(), left.begin() + 3);
            left.erase(left.begin() + 1);
            // Counts the corners refused since the last cut; once it exceeds those left, all have
            // been tried.
            tried = 0;
        } else if (++tried > left.size()) {
            throw std::invalid_argument("the outline crosses itself");
        }
    }
    return indices;
}

}  // namespace

// A row of n pieces has n + 1 points. After a full turn the last lies on the first but has u = 1
// instead of 0, so the texture does not run backwards across the seam. Counts must be at least 1,
// since the share is divided by them.
Surface Surface::Lathe(std::span<const Vec2> profile, std::span<const int> segments, float arc) {
    if (segments.size() != profile.size())
        throw std::invalid_argument("a turned profile needs a count of pieces for each of its points");
    Surface surface;
    std::vector<uint32_t> row_starts;
    for (size_t row = 0; row < profile.size(); ++row) {
        row_starts.push_back(static_cast<uint32_t>(surface.points.size()));
        const Vec2 normal = ProfileNormal(profile, row);
        // A pole's points all lie on the axis, so that the slivers between them are dropped as empty.
        const Vec2 at(std::abs(profile[row].x) < kTiny ? 0 : profile[row].x, profile[row].y);
        for (int column = 0; column <= segments[row]; ++column) {
            const float share = static_cast<float>(column) / static_cast<float>(segments[row]);
            const float angle = arc * kDegToRad * (share - 0.5f);
            const auto turn = [&](Vec2 v) { return Vec3(v.x * std::sin(angle), v.y, v.x * std::cos(angle)); };
            surface.points.push_back(
                {.position = turn(at),
                 .normal = turn(normal),
                 .uv = Vec2(share, profile.size() > 1
                                       ? static_cast<float>(row) / static_cast<float>(profile.size() - 1)
                                       : 0.0f)});
        }
    }
    for (size_t row = 0; row + 1 < profile.size(); ++row)
        surface.JoinRows(row_starts[row], segments[row], row_starts[row + 1], segments[row + 1]);
    surface.DropEmptyTriangles();
    surface.SpreadGradient({0, 1, 0});
    return surface;
}

Surface Surface::Prism(std::vector<Vec2> outline, float height) {
    float area = 0;
    // Adds up to twice the signed area, also for a hollow outline. Triangulate and the outward
    // side of the walls both rely on a clockwise order.
    for (size_t i = 2; i < outline.size(); ++i) area += Turn(outline[0], outline[i - 1], outline[i]);
    if (area < 0) std::ranges::reverse(outline);

    Surface surface;
    for (const Vec2& corner : outline) surface.points.push_back({{corner.x, height / 2, corner.y}});
    surface.indices = Triangulate(outline);
    if (height > 0) {
        Surface bottom = surface;
        for (Point& point : bottom.points) point.position.y = -height / 2;
        bottom.TurnInsideOut();

        // The walls are built before anything is appended, while `surface` still holds just the
        // top's corners. Each ring repeats its first corner to close the band, and Facet keeps the
        // edges sharp.
        Surface walls;
        for (const Surface* cap : {&bottom, &surface}) {
            walls.points.insert(walls.points.end(), cap->points.begin(), cap->points.end());
            walls.points.push_back(cap->points.front());
        }
        walls.JoinRows(outline.size() + 1);
        walls.Facet();
        surface.Append(bottom);
        surface.Append(walls);
    }
    surface.DropEmptyTriangles();
    surface.SpreadGradient({0, 1, 0});
    return surface;
}

void Surface::JoinRows(uint32_t below, int below_pieces, uint32_t above, int above_pieces) {
    // Steps along whichever row's next point comes first around the turn, below first where they come
    // together, so that rows of as many pieces are cut into cells of two triangles.
    const auto below_count = static_cast<uint32_t>(below_pieces),
               above_count = static_cast<uint32_t>(above_pieces);
    uint32_t i = 0, j = 0;
    while (i < below_count || j < above_count) {
        // Compares (i + 1) / below_count with (j + 1) / above_count in whole numbers, free of
        // rounding. With 4 pieces below and 2 above, the steps go below, below, above, below,
        // below, above: one triangle for each piece of either row.
        if (j == above_count || (i < below_count && (i + 1) * above_count <= (j + 1) * below_count)) {
            indices.insert(indices.end(), {below + i, below + i + 1, above + j});
            ++i;
        } else {
            indices.insert(indices.end(), {below + i, above + j + 1, above + j});
            ++j;
        }
    }
}

void Surface::JoinRows(size_t columns) {
    const auto pieces = static_cast<int>(columns) - 1;
    for (size_t row = 0; row + 2 * columns <= points.size(); row += columns) {
        JoinRows(static_cast<uint32_t>(row), pieces, static_cast<uint32_t>(row + columns), pieces);
    }
}

void Surface::SpreadGradient(Vec3 axis) {
    for (Point& point : points) point.gradient = glm::dot(point.position, axis);
    // These are copies of the two points, so the loop below may overwrite the gradients. Heights
    // from -1 to 3 put a point at 0 at 0.25; a shape flat along the axis gets 0 throughout.
    const auto [lowest, highest] = std::ranges::minmax(points, {}, &Point::gradient);
    const float span = std::max(highest.gradient - lowest.gradient, kTiny);
    for (Point& point : points) point.gradient = (point.gradient - lowest.gradient) / span;
}

void Surface::SmoothNormals() {
    for (Point& point : points) point.normal = Vec3(0);
    // The face normals are added at full length, so larger triangles weigh more. Points that
    // coincide but are stored apart are not blended.
    for (size_t i = 0; i < indices.size(); ++i) points[indices[i]].normal += FaceNormal(i - i % 3);
    for (Point& point : points) point.normal = UnitOrZero(point.normal);
}

void Surface::Facet() {
    std::vector<Point> corners;
    for (size_t i = 0; i < indices.size(); ++i) {
        corners.push_back(points[indices[i]]);
        corners.back().normal = UnitOrZero(FaceNormal(i - i % 3));
    }
    points = std::move(corners);
    std::iota(indices.begin(), indices.end(), 0);
}

void Surface::Roughen(float distance, int seed) {
    constexpr float kCellsPerUnit = 997;  // A prime, so that round coordinates stay clear of cell borders.
    for (Point& point : points) {
        // The noise depends on the cell and the seed alone, which keeps coinciding points
        // together. The 0.37 holds whole coordinates off the borders: 1 becomes 997.37, well
        // inside cell 997.
        const glm::ivec3 cell = glm::floor(point.position * kCellsPerUnit + 0.37f);
        std::array<uint32_t, 3> noise{};
        std::seed_seq{cell.x, cell.y, cell.z, seed}.generate(noise.begin(), noise.end());
        const Vec3 offset = Vec3(noise[0], noise[1], noise[2]) / static_cast<float>(UINT32_MAX) * 2.0f - 1.0f;
        // Offsets longer than 1, such as (1, 1, 1), are shortened to 1 to keep within `distance`.
        // Normals are left as they were until SmoothNormals or Facet is called.
        point.position += offset * distance / std::max(glm::length(offset), 1.0f);
    }
}

void Surface::TurnInsideOut() {
    for (Point& point : points) point.normal = -point.normal;
    // Reversing the whole list also reverses each triangle, because its length is a multiple of
    // three.
    std::ranges::reverse(indices);
}

void Surface::Append(const Surface& other) {
    // The indices go first, while points.size() is still the offset of the first new point.
    // `other` must be a different surface, as it is read while this one grows.
    for (const uint32_t index : other.indices)
        indices.push_back(index + static_cast<uint32_t>(points.size()));
    points.insert(points.end(), other.points.begin(), other.points.end());
}

Vec3 Surface::FaceNormal(size_t first_index) const {
    const auto corner = [&](size_t i) { return points[indices[first_index + i]].position; };
    return glm::cross(corner(1) - corner(0), corner(2) - corner(0));
}

void Surface::DropEmptyTriangles() {
    constexpr float kLeastArea = 1e-9f;
    std::vector<uint32_t> kept;
    for (size_t i = 0; i < indices.size(); i += 3) {
        // The limit is held against twice the area. Only indices go; the points stay and still
        // count in SpreadGradient.
        if (glm::length(FaceNormal(i)) > kLeastArea)
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    indices = std::move(kept);
}

}  // namespace engine
