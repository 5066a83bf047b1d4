/*
 * Builds the Surface for the shape that a template entry names. Round shapes draw a profile of
 * radius and height points, which Turned sweeps around the y axis; others extrude an outline or
 * lay out points and join them. Entry carries the fineness along with the fields, so that a curve
 * can pick its own number of pieces. ReadPrimitive chooses the builder, then roughens the result
 * and settles which sides it has.
 */
#include "engine/scene/primitives.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using Profile = std::vector<Vec2>;

// Bounds what an entry asks for, before Divided multiplies it by the detail.
constexpr int kMostDivisions = 256;

/// A shape's fields, and how finely its curves are divided.
struct Entry : Data {
    Fineness fineness;

    /// How many pieces a curve of `radius` that turns through `degrees` is drawn with, where `count` is what
    /// the entry asks for. A `turning` curve goes around the shape's y axis.
    int Divided(int count, float radius, float degrees, bool turning = false) const {
        if (fineness.tolerance <= 0) return fineness.detail * count;
        // A chord across `turn` radians of a circle strays from it by radius * (1 - cos(turn / 2)) at its
        // middle: the fewest pieces whose chords keep within the tolerance, but never fewer than asked for.
        const float reach = std::abs(radius) * (turning ? fineness.turning_scale : fineness.scale);
        // A curve this small needs no more pieces. Past here, 1 - tolerance / reach lies between 0
        // and 1, as acos needs, and the reach is not 0.
        if (reach <= fineness.tolerance) return count;
        // With a reach of 1 and a tolerance of 0.01, a piece may turn 0.283 radians, so a full
        // circle needs 22.2 pieces and gets 23, if the bounds below allow.
        const float widest_turn = 2 * std::acos(1 - fineness.tolerance / reach);
        // A hair under a whole number of pieces is that number, against rounding.
        const float pieces = std::abs(degrees) * kDegToRad / widest_turn - 1e-3f;
        // The detail must be at least 1, or the upper bound would fall below the lower one.
        return std::clamp(static_cast<int>(std::ceil(pieces)), count, fineness.detail * count);
    }
};

int Divisions(const Data& count, int fallback, int least = 1) {
    const int value = count.Or(fallback);
    if (value < least || value > kMostDivisions)
        count.Fail(fmt::format("expected {} to {}", least, kMostDivisions));
    return value;
}

int Segments(const Data& entry) { return Divisions(entry["segments"], 10); }
float Radius(const Data& entry) { return entry["radius"].Or(0.5f); }

template <class Point>
std::vector<Point> Points(const Data& list, size_t least) {
    if (list.size() < least) list.Fail(fmt::format("expected at least {} points", least));
    return list.As<std::vector<Point>>();
}

Vec2 OnCircle(float degrees) { return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)}; }

float Share(int step, int steps) { return static_cast<float>(step) / static_cast<float>(steps); }

void AddArc(Profile& profile, Vec2 centre, float radius, Vec2 degrees, int steps) {
    // Includes both ends, so there is one more point than steps; steps must not be 0, as Share
    // divides by it.
    for (int i = 0; i <= steps; ++i) {
        profile.push_back(centre + radius * OnCircle(Lerp(degrees[0], degrees[1], Share(i, steps))));
    }
}

Surface Turned(const Entry& entry, const Profile& profile) {
    const float arc = entry["arc"].Or(360.0f);
    // With a tolerance, each row goes around in only as many pieces as its own radius needs: a sphere's rows
    // near its poles are small circles, which its equator's pieces would cut into slivers.
    std::vector<int> segments;
    segments.reserve(profile.size());
    for (const Vec2& point : profile) segments.push_back(entry.Divided(Segments(entry), point.x, arc, true));
    return Surface::Lathe(profile, segments, arc);
}

Surface Sphere(const Entry& entry) {
    const float radius = Radius(entry);
    const Vec2 latitudes = entry["latitudes"].Or(Vec2(-90, 90));
    Profile profile;
    AddArc(profile, {}, radius, latitudes,
           entry.Divided(Divisions(entry["rings"], std::max(Segments(entry) / 2, 2)), radius,
                         latitudes[1] - latitudes[0]));
    return Turned(entry, profile);
}

Surface Capsule(const Entry& entry) {
    const float radius = Radius(entry);
    // The height counts both caps: 2 with a radius of 0.5 leaves a shaft of 1. A height below
    // twice the radius leaves no shaft, which makes a sphere.
    const float half_shaft = std::max(entry["height"].Or(2.0f) / 2 - radius, 0.0f);
    const int rings = entry.Divided(Divisions(entry["rings"], 3), radius, 90);
    Profile profile;
    AddArc(profile, {0, -half_shaft}, radius, {-90, 0}, rings);
    AddArc(profile, {0, half_shaft}, radius, {0, 90}, rings);
    return Turned(entry, profile);
}

Surface Tapered(const Entry& entry, float usual_top_radius) {
    const float half_height = entry["height"].Or(1.0f) / 2;
    const Vec2 bottom(Radius(entry), -half_height);
    const Vec2 top(entry["top_radius"].Or(usual_top_radius), half_height);
    if (!entry["caps"].Or(true)) return Turned(entry, {bottom, top});
    // Each rim goes in twice, so that cap and side have their own points there and the edge can
    // stay sharp. A tip at radius 0 needs no cap: a usual cylinder has six points and a usual cone
    // four.
    Profile profile{{0, bottom.y}, bottom, bottom, top};
    if (top.x > 0) profile.insert(profile.end(), {top, {0, top.y}});
    return Turned(entry, profile);
}

Surface Cylinder(const Entry& entry) { return Tapered(entry, Radius(entry)); }
Surface Cone(const Entry& entry) { return Tapered(entry, 0); }
Surface Lathe(const Entry& entry) { return Turned(entry, Points<Vec2>(entry["profile"], 2)); }

Surface Torus(const Entry& entry) {
    const float thickness = entry["thickness"].Or(0.1f);
    Profile profile;
    AddArc(profile, {Radius(entry), 0}, thickness, {0, 360},
           entry.Divided(Divisions(entry["rings"], 6, 3), thickness, 360));
    // Rounding puts the point at 360 degrees a little off the one at 0; the copy closes the tube
    // exactly.
    profile.back() = profile.front();
    return Turned(entry, profile);
}

Surface Disc(const Entry& entry) {
    // Two points at one height make a flat surface: the rim first, then the edge of the hole,
    // which at radius 0 closes up.
    Surface disc = Turned(entry, {{Radius(entry), 0}, {entry["inner_radius"].Or(0.0f), 0}});
    for (size_t i = 0; i < disc.points.size() / 2; ++i) disc.points[i].gradient = 1;
    return disc;
}

Surface Box(const Entry& entry) {
    const Vec3 half = entry["size"].Or(Vec3(1)) / 2.0f;
    return Surface::Prism({{-half.x, -half.z}, {-half.x, half.z}, {half.x, half.z}, {half.x, -half.z}},
                          2 * half.y);
}

Surface Grid(const Entry& entry) {
    const Vec2 size = entry["size"].Or(Vec2(1));
    const int columns = Divisions(entry["cells"].At(0), 1);
    const int rows = Divisions(entry["cells"].At(1), 1);
    Surface grid;
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            // Columns run from +x to -x and rows from -z to +z: with 2 columns and a width of 1, x
            // goes 0.5, 0, -0.5. Reversing just one of the two would turn the cells over.
            grid.points.push_back(
                {{size.x * (0.5f - Share(column, columns)), 0, size.y * (Share(row, rows) - 0.5f)}});
        }
    }
    grid.JoinRows(columns + 1);
    grid.SpreadGradient(kForward);
    return grid;
}

Surface Extruded(const Entry& entry, const std::vector<Vec2>& outline) {
    // An outline that Prism refuses becomes a failure of the entry, so that the message is tied to
    // the data it came from.
    try {
        return Surface::Prism(outline, entry["height"].Or(0.0f));
    } catch (const std::invalid_argument& error) {
        entry.Fail(error.what());
    }
}

Surface Polygon(const Entry& entry) { return Extruded(entry, Points<Vec2>(entry["points"], 3)); }

Surface Star(const Entry& entry) {
    const int corners = 2 * Divisions(entry["tips"], 5, 2);
    const float radii[] = {Radius(entry), entry["inner_radius"].Or(0.22f)};
    std::vector<Vec2> outline;
    // Even corners lie on the outer radius and odd ones on the inner. Five tips make ten corners
    // 36 degrees apart, at 90, 54, 18 and so on round.
    for (int i = 0; i < corners; ++i)
        outline.push_back(radii[i % 2] * OnCircle(90 - 360 * Share(i, corners)));
    return Extruded(entry, outline);
}

Surface Strip(const Entry& entry) {
    const std::vector<Data> rows = entry["rows"].Items();
    if (rows.size() < 2) entry.Fail("expected at least 2 rows");
    const size_t columns = rows[0]["points"].size();
    Surface strip;
    for (int index = 0; const Data& row : rows) {
        if (row["points"].size() != columns) row.Fail("the rows differ in length");
        // Runs from 0 on the first row to 1 on the last: three rows get 0, 0.5 and 1. The check
        // for two rows keeps the divisor above 0.
        Surface::Point point{.gradient = Share(index++, static_cast<int>(rows.size()) - 1)};
        row.Read("bone", point.bone);
        if (const Data color = row["color"]) point.color = color.As<Color>();
        for (const Vec3& position : Points<Vec3>(row["points"], 2)) {
            point.position = position;
            strip.points.push_back(point);
        }
    }
    strip.JoinRows(columns);
    strip.SmoothNormals();
    // Rows on different bones are in different spaces, so the cells between them say nothing of their facing.
    for (size_t i = 0; i < strip.points.size(); ++i) {
        if (strip.points[i].bone.empty()) continue;
        // Each comparison adds 0 or 1, so a point at the end of a row stands in for the neighbour
        // it lacks: in a row of three, point 0 takes 0 and 1, and point 1 takes 0 and 2. Without
        // them the ends would reach into another row.
        const Vec3 across = strip.points[i + (i % columns < columns - 1)].position -
                            strip.points[i - (i % columns > 0)].position;
        strip.points[i].normal = Normalized(glm::cross(across, -kUp));
    }
    return strip;
}

Surface Triangles(const Entry& entry) {
    Surface surface;
    const auto colors = entry["colors"].As<std::vector<Color>>();
    const auto positions = Points<Vec3>(entry["points"], 3);
    if (!colors.empty() && colors.size() != positions.size())
        entry.Fail("expected one colour for each point");
    for (size_t i = 0; i < positions.size(); ++i) {
        surface.points.push_back({positions[i]});
        if (!colors.empty()) surface.points.back().color = colors[i];
    }
    for (const int index : entry["indices"].As<std::vector<int>>()) {
        // The cast makes a negative index huge, so one comparison refuses both -1 and an index
        // past the end.
        if (static_cast<size_t>(index) >= positions.size())
            entry.Fail(fmt::format("there is no point {}", index));
        surface.indices.push_back(index);
    }
    if (surface.indices.size() % 3 != 0) entry.Fail("expected three indices for each triangle");
    surface.SmoothNormals();
    surface.SpreadGradient(kUp);
    return surface;
}

enum class Faces { kFront, kBack, kBoth };

}  // namespace

Surface ReadPrimitive(const Data& entry, const Fineness& fineness) {
    Surface (*build)(const Entry&) = nullptr;
    entry.Read("shape", build,
               {{"sphere", Sphere},
                {"capsule", Capsule},
                {"cylinder", Cylinder},
                {"cone", Cone},
                {"torus", Torus},
                {"lathe", Lathe},
                {"disc", Disc},
                {"ring", Disc},
                {"box", Box},
                {"quad", Grid},
                {"grid", Grid},
                {"polygon", Polygon},
                {"star", Star},
                {"strip", Strip},
                {"triangles", Triangles}});
    if (!build) entry.Fail("expected \"shape\" or \"shapes\"");
    Surface surface = build({entry, fineness});
    // Goes before the back is copied, so that both sides take the same bumps and stay together.
    if (const Data rough = entry["rough"]) surface.Roughen(rough.As<float>(), entry["seed"].Or(0));

    Faces faces = Faces::kFront;
    entry.Read("faces", faces, {{"front", Faces::kFront}, {"back", Faces::kBack}, {"both", Faces::kBoth}});
    if (faces == Faces::kFront) return surface;
    Surface back = surface;
    back.TurnInsideOut();
    if (faces == Faces::kBoth) back.Append(surface);
    return back;
}

}  // namespace engine
