/*
 * Builds a mesh from a nested description of shapes and groups. ReadGroup first turns the data
 * into a tree, working out on the way down how much each surface will be enlarged. MeshBuilder
 * then walks the tree once for each copy, folding the styles from the outside in and appending
 * placed vertices, and its Finish leaves out triangles that need not be drawn before it hands the
 * arrays to Mesh. The options for the whole mesh, such as sorting by facing, are read in BuildMesh
 * and only when the description is not a bare list.
 */
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <limits>
#include <map>
#include <optional>

#include "engine/scene/inner_triangles.h"
#include "engine/scene/mesh.h"
#include "engine/scene/primitives.h"
#include "engine/scene/shared_resource.h"
#include "engine/scene/unseen_triangles.h"

namespace engine {
namespace {

/// What a group hands down to the shapes inside it.
struct Style {
    Mat4 placement{1};
    // The colours stay as written until a shape is added, because a name can be looked up only
    // once the palettes around it are joined.
    Data color;
    Data second_color;
    std::map<std::string, Color> palette;
    // Optional, so that an inner 0 or false can override what an outer group set, while an absent
    // one leaves it alone.
    std::optional<float> glow;
    std::optional<bool> flat;
    std::string bone;
    /// Where the shape's texture coordinates land: the least u and v, then the most.
    Vec4 uv_rect{0, 0, 1, 1};
    /// How the shape moves in each named blend shape.
    std::map<std::string, Vec3> morphs;

    static Style Read(const Data& entry) {
        Style style{.color = entry["color"], .second_color = entry["color2"]};
        style.placement = Compose(entry["position"].Or(Vec3()), Euler(entry["rotation"].Or(Vec3())),
                                  entry["scale"].Or(Vec3(1)));
        for (const auto& [name, color] : entry["palette"].Members()) style.palette[name] = color.As<Color>();
        if (const Data glow = entry["glow"]) style.glow = glow.As<float>();
        if (const Data flat = entry["flat"]) style.flat = flat.As<bool>();
        entry.Read("bone", style.bone);
        style.uv_rect = entry["uv_rect"].Or(style.uv_rect);
        for (const auto& [name, offset] : entry["morph"].Members()) style.morphs[name] = offset.As<Vec3>();
        return style;
    }

    // Joins an outer style, this one, with one inside it. Most inner settings replace the outer
    // ones, but placements and texture rectangles nest, morph offsets add up, and in the palette
    // the outer entry wins.
    Style Enclosing(const Style& inner) const {
        Style style = *this;
        // The inner placement stands on the right, so it moves a point first and the outer one
        // moves the result.
        style.placement *= inner.placement;
        if (inner.color) style.color = inner.color;
        // A new first colour also clears an outer second one, so that a shape given only `color`
        // is plain instead of fading into a colour from outside. An inner `color2` alone keeps the
        // outer first colour.
        if (inner.color || inner.second_color) style.second_color = inner.second_color;
        // Inserting leaves names that are already there, so an outer group or a copy can recolour
        // what the shapes inside it call by name.
        style.palette.insert(inner.palette.begin(), inner.palette.end());
        if (inner.glow) style.glow = inner.glow;
        if (inner.flat) style.flat = inner.flat;
        if (!inner.bone.empty()) style.bone = inner.bone;
        // The inner rectangle is a fraction of the outer one: an outer u from 0.5 to 1 with an
        // inner u from 0 to 0.5 gives 0.5 to 0.75.
        if (inner.uv_rect != Vec4(0, 0, 1, 1)) {
            const Vec2 least(uv_rect.x, uv_rect.y), span = Vec2(uv_rect.z, uv_rect.w) - least;
            style.uv_rect = {least + span * Vec2(inner.uv_rect.x, inner.uv_rect.y),
                             least + span * Vec2(inner.uv_rect.z, inner.uv_rect.w)};
        }
        // Added as written, without turning: MeshBuilder::Add later applies the whole placement to
        // the sum, so the offsets are all read along the innermost shape's axes.
        for (const auto& [name, offset] : inner.morphs) style.morphs[name] += offset;
        return style;
    }

    // A palette name comes first; a string that names no entry is read as a colour itself.
    Color Resolve(const Data& written, Color fallback) const {
        const auto named = written.IsString() ? palette.find(written.As<std::string>()) : palette.end();
        return named != palette.end() ? named->second : written.Or(fallback);
    }
};

/// A shape or group, read once however many copies of it are made.
struct Group {
    // A group has either a surface or members. The other stays empty, and MeshBuilder passes over
    // it.
    Style style;
    std::vector<Style> copies;
    Surface surface;
    std::vector<Group> members;
};

// Pairs each entry of `copies` with each symmetry: `around` 3 with `mirror` makes 6 symmetries,
// and so 12 copies of a shape with two entries.
std::vector<Style> ReadCopies(const Data& entry) {
    constexpr int kMostAround = 360;
    const int around = entry["around"].Or(1);
    if (around < 1 || around > kMostAround) entry["around"].Fail("expected 1 to 360");
    std::vector<Mat4> symmetries;
    for (int i = 0; i < around; ++i) {
        const Quat turn = AngleAxis(360.0f * static_cast<float>(i) / static_cast<float>(around), kUp);
        symmetries.push_back(Compose({}, turn, Vec3(1)));
        // The mirror image flips x before the turn. Its placement has a negative determinant, by
        // which MeshBuilder::Add knows to turn the triangles' winding round.
        if (entry["mirror"].Or(false)) symmetries.push_back(Compose({}, turn, {-1, 1, 1}));
    }

    std::vector<Style> copies;
    // Without `copies`, a single empty entry stands in, so that the shape is still made once, with
    // the symmetries applied.
    for (const Data& copy : entry["copies"] ? entry["copies"].Items() : std::vector<Data>(1)) {
        const Style style = Style::Read(copy);
        // The symmetry acts before the copy's placement but after the shape's own. A shape at x =
        // 2 with `around` 4 thus forms a ring of radius 2, which the copy then places as a whole.
        for (const Mat4& symmetry : symmetries) copies.emplace_back(style).placement *= symmetry;
    }
    return copies;
}

/// How much a placement lengthens a line at most: exactly for a turn and a scale, or a little more.
float Enlargement(const Mat4& placement) {
    const glm::mat3 axes = placement;
    return std::max({glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])});
}

/// How much a placement lengthens a line in its xz plane at most, from the largest eigenvalue of the plane's
/// Gram matrix.
float TurningEnlargement(const Mat4& placement) {
    // Perpendicular axes of lengths 2 and 1 give sqrt(2.5 + 1.5) = 2, the longer one. Axes that
    // lean together give more than either length: both 1 long with a dot product of 0.5 give
    // sqrt(1.5), about 1.22.
    const Vec3 x = placement[0], z = placement[2];
    const float xx = glm::dot(x, x), zz = glm::dot(z, z), xz = glm::dot(x, z);
    return std::sqrt((xx + zz) / 2 + std::hypot((xx - zz) / 2, xz));
}

// The fineness is passed by value, so what a group sets reaches its members but not its siblings.
Group ReadGroup(const Data& entry, Fineness fineness) {
    const bool bare_list = entry.IsArray();
    // A bare list has no fields, so the group around it takes every default and is copied once.
    const Data fields = bare_list ? Data() : entry;
    fields.Read("detail", fineness.detail);
    if (fineness.detail < 1 || fineness.detail > kMostDetail) fields["detail"].Fail("expected 1 to 8");
    if (const Data tolerance = fields["tolerance"]) {
        fineness.tolerance = tolerance.As<float>();
        // Written as a negation so that a NaN fails too.
        if (!(fineness.tolerance > 0)) tolerance.Fail("expected more than 0");
    }
    Group group{Style::Read(fields), ReadCopies(fields)};
    float scale = 0, turning_scale = 0;
    // The surface is read once for all copies, so the copy that enlarges it most decides how fine
    // it must be.
    for (const Style& copy : group.copies) {
        const Mat4 placement = copy.placement * group.style.placement;
        scale = std::max(scale, Enlargement(copy.placement) * Enlargement(group.style.placement));
        turning_scale = std::max(turning_scale, TurningEnlargement(placement));
    }
    // Must come before the next line: both take the scale of the groups outside. With 2 outside
    // and 3 here each becomes 6; in the other order the turning scale would be 18.
    fineness.turning_scale = fineness.scale * turning_scale;
    fineness.scale *= scale;
    if (const Data members = bare_list ? entry : entry["shapes"]) {
        for (const Data& member : members.Items()) group.members.push_back(ReadGroup(member, fineness));
    } else {
        group.surface = ReadPrimitive(entry, fineness);
    }
    return group;
}

class MeshBuilder {
public:
    void Add(const Group& group, const Style& outer) {
        for (const Style& copy : group.copies) {
            // The copy's style lies outside the group's own, so a colour written on the shape
            // itself beats the copy's, while the copy's palette beats the shape's.
            const Style style = outer.Enclosing(copy).Enclosing(group.style);
            Add(group.surface, style);
            for (const Group& member : group.members) Add(member, style);
        }
    }

    /// With `drop_inner`, without the triangles that lie inside another of its shapes, and those of each
    /// bone that `turns_about` another that stay inside it however it turns; with a sight, without those
    /// that it never shows.
    Mesh Finish(bool drop_inner, const Data& turns_about, const std::optional<Sight>& sight) && {
        std::vector<BlendShape> shapes;
        for (auto& [name, offsets] : blend_shapes_) {
            // Shapes added after the last one that this blend shape moves have no offsets yet.
            // They get zeros here, since Mesh refuses a blend shape that does not cover every
            // vertex.
            offsets.resize(vertices_.size());
            shapes.push_back({name, std::move(offsets)});
        }
        // Has to run before the cut by sight: it needs the shapes' runs of indices, which hold
        // only until the first Drop.
        if (drop_inner)
            Drop(InnerTriangles(vertices_, indices_, parts_, Still(shapes), Pivots(turns_about)), shapes);
        if (sight) Drop(UnseenTriangles(vertices_, indices_, *sight), shapes);
        return {std::move(vertices_), std::move(indices_), std::move(bones_), std::move(shapes)};
    }

private:
    // Takes its own copy of the surface, because faceting and reversing change it, and the group's
    // other copies need it as it was read.
    void Add(Surface surface, const Style& style) {
        if (surface.points.empty()) return;
        if (style.flat.value_or(false)) surface.Facet();
        const glm::mat3 axes = style.placement;
        // A mirroring placement would leave the triangles wound the wrong way and facing inwards.
        // Reversing the whole list turns each one round, and their order too: 0 1 2 3 4 5 becomes
        // 5 4 3 2 1 0.
        if (glm::determinant(axes) < 0) std::ranges::reverse(surface.indices);
        parts_.push_back(
            {static_cast<uint32_t>(indices_.size()), static_cast<uint32_t>(surface.indices.size())});
        // Runs before the shape's vertices are appended, while the count so far is still the
        // number of its first vertex.
        for (const uint32_t index : surface.indices)
            indices_.push_back(index + static_cast<uint32_t>(vertices_.size()));

        // The inverse transpose keeps normals at right angles to a surface that is scaled
        // unevenly. A placement that flattens the shape has no inverse, so its axes are used as
        // they are.
        const glm::mat3 turn_normal = glm::determinant(axes) != 0 ? glm::inverseTranspose(axes) : axes;
        const Color first = style.Resolve(style.color, Color());
        const Color second = style.Resolve(style.second_color, first);
        // Shapes without texture coordinates of their own are mapped flat: across x, and up y or, for a shape
        // that lies flat, along z.
        Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (const Surface::Point& point : surface.points) {
            low = glm::min(low, point.position);
            high = glm::max(high, point.position);
        }
        const bool lying = high.z - low.z > high.y - low.y;
        const auto flat = [lying](const Vec3& position) {
            return Vec2(position.x, lying ? position.z : position.y);
        };
        const Vec2 least = flat(low);
        // The floor keeps a shape without extent along one way from dividing by zero; its
        // coordinate there is 0.
        const Vec2 extent = glm::max(flat(high) - least, Vec2(1e-6f));
        const Vec2 rect_least(style.uv_rect.x, style.uv_rect.y);
        const Vec2 rect_span = Vec2(style.uv_rect.z, style.uv_rect.w) - rect_least;
        const auto first_vertex = vertices_.size();
        for (const Surface::Point& point : surface.points) {
            // With x running from -1 to 3, a point at x = 0 has u = 0.25, which a rectangle from
            // 0.5 to 1 puts at 0.625.
            const Vec2 uv = point.uv.value_or((flat(point.position) - least) / extent);
            vertices_.push_back({.position = style.placement * Vec4(point.position, 1),
                                 .normal = Normalized(turn_normal * point.normal),
                                 .color = point.color.value_or(Lerp(first, second, point.gradient)),
                                 .glow = style.glow.value_or(0),
                                 .pose = PoseOf(point.bone.empty() ? style.bone : point.bone),
                                 .uv = rect_least + rect_span * uv});
        }
        for (const auto& [name, offset] : style.morphs) {
            auto& offsets = blend_shapes_[name];
            // Growing the list gives zeros to the vertices of earlier shapes that this blend shape
            // does not move; the fill below then covers only this shape's own.
            offsets.resize(vertices_.size());
            // An offset is a direction, so it takes the placement's turn and scale but not its
            // position.
            const Vec3 moved = glm::mat3(style.placement) * offset;
            std::fill(offsets.begin() + static_cast<std::ptrdiff_t>(first_vertex), offsets.end(), moved);
        }
    }

    // Bones are numbered from 1 in the order shapes first name them, and 0 stays for vertices in
    // the renderer's own space. The pose is therefore one more than the bone's place in `bones_`.
    int PoseOf(const std::string& bone) {
        if (bone.empty()) return 0;
        if (const int pose = FoundPose(bone)) return pose;
        bones_.push_back(bone);
        return static_cast<int>(bones_.size());
    }

    /// The pose of a bone that carries shapes, or 0 for any other.
    int FoundPose(const std::string& bone) const {
        const auto found = std::ranges::find(bones_, bone);
        return found == bones_.end() ? 0 : static_cast<int>(found - bones_.begin()) + 1;
    }

    /// Of the bones named, those that carry shapes: a bone without any has nothing to leave out.
    std::vector<Pivot> Pivots(const Data& turns_about) const {
        std::vector<Pivot> pivots;
        for (const auto& [bone, about] : turns_about.Members()) {
            const Pivot pivot{FoundPose(bone), FoundPose(about.As<std::string>())};
            if (pivot.pose != 0 && pivot.about != 0) pivots.push_back(pivot);
        }
        return pivots;
    }

    /// Whether no blend shape moves each vertex.
    std::vector<bool> Still(const std::vector<BlendShape>& shapes) const {
        // One true for each vertex, cleared as soon as any blend shape has an offset for it that
        // is not zero.
        std::vector<bool> still(vertices_.size(), true);
        for (const BlendShape& shape : shapes) {
            for (size_t i = 0; i < still.size(); ++i) still[i] = still[i] && shape.offsets[i] == Vec3(0);
        }
        return still;
    }

    /// Leaves out the triangles marked, and the vertices that only they used. The shapes' runs of indices
    /// no longer hold.
    void Drop(const std::vector<bool>& dropped, std::vector<BlendShape>& shapes) {
        constexpr uint32_t kUnused = UINT32_MAX;
        // Maps each old vertex to its new number, given in the order the kept triangles first use
        // it. If only the triangle 4 2 7 stays, then 4, 2 and 7 become 0, 1 and 2.
        std::vector<uint32_t> renumbered(vertices_.size(), kUnused);
        std::vector<uint32_t> kept_indices;
        std::vector<Vertex> kept_vertices;
        for (size_t i = 0; i < indices_.size(); ++i) {
            // The marks are one for each triangle, so all three of its corners are skipped
            // together.
            if (dropped[i / 3]) continue;
            uint32_t& index = renumbered[indices_[i]];
            if (index == kUnused) {
                index = static_cast<uint32_t>(kept_vertices.size());
                kept_vertices.push_back(vertices_[indices_[i]]);
            }
            kept_indices.push_back(index);
        }
        for (BlendShape& shape : shapes) {
            // The offsets must follow their vertices to the new numbers, or a blend shape would
            // move the wrong ones.
            std::vector<Vec3> offsets(kept_vertices.size());
            for (size_t i = 0; i < renumbered.size(); ++i) {
                if (renumbered[i] != kUnused) offsets[renumbered[i]] = shape.offsets[i];
            }
            shape.offsets = std::move(offsets);
        }
        vertices_ = std::move(kept_vertices);
        indices_ = std::move(kept_indices);
    }

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    /// Each shape's run of indices.
    std::vector<IndexRange> parts_;
    std::vector<std::string> bones_;
    std::map<std::string, std::vector<Vec3>> blend_shapes_;
};

std::optional<Sight> ReadSight(const Data& data) {
    if (!data) return std::nullopt;
    Sight sight;
    const std::vector<Vec3> eyes = data["eyes"].As<std::vector<Vec3>>();
    // The corners must be in order on each axis; equal ones are allowed and pin the eyes along
    // that axis.
    if (eyes.size() != 2 || glm::any(glm::greaterThan(eyes[0], eyes[1])))
        data.Fail("needs the least and the most corner of where the eyes may be");
    sight.eyes = {eyes[0], eyes[1]};
    data.Read("rotation", sight.rotation);
    data.Read("field_of_view", sight.field_of_view);
    data.Read("near", sight.near);
    data.Read("far", sight.far);
    return sight;
}

Mesh BuildMesh(const Data& data) {
    MeshBuilder builder;
    builder.Add(ReadGroup(data, {}), Style());
    // A bare list has no room for named options, so none of those below are looked up in it.
    const bool whole = !data.IsArray();
    Mesh mesh =
        std::move(builder).Finish(whole && data["drop_inner"].Or(false), whole ? data["turns_about"] : Data(),
                                  whole ? ReadSight(data["seen_from"]) : std::nullopt);
    if (mesh.bones().size() > Mesh::kMostBones) data.Fail("has too many bones");
    if (const Data toward = whole ? data["sort_facing"] : Data()) {
        // SortByFacing refuses the same meshes by throwing; checking first reports the trouble at
        // the `sort_facing` entry itself.
        if (mesh.tiled() || !mesh.bones().empty()) toward.Fail("sorts only a small mesh that moves as one");
        mesh.SortByFacing(toward.As<Vec3>());
    }
    return mesh;
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Read(const Data& data) { return ReadShared(data, BuildMesh); }

}  // namespace engine
