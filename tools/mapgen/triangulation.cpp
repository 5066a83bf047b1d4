/*
 * Splits the area between an outer outline and its holes into triangles whose corners are indices
 * into one list of points. Triangulate first rejects holes that touch each other or leave the
 * field, then hands the outer outline and the holes to a Triangulator. That collects a set of
 * edges, grows it until no candidate fits, and reads the triangles off it. Ordered containers and
 * a stable sort keep the result the same for the same input.
 */
#include "tools/mapgen/triangulation.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "game/units/nav/nav_mesh.h"

namespace mapgen {
namespace {

using game::navMeshInfo;
using game::Vector2i;
using Edge = std::pair<int, int>;  ///< The smaller vertex first.

// Takes the corners by value, so putting them in the winding order leaves the caller's outline as
// it was.
game::navNode Polygon(Outline corners) {
    navMeshInfo::CW(corners);
    return game::navNode::Of(-1, std::move(corners));
}

// AddOutline takes outline edges without testing them, so outlines that cross must be stopped
// here. Each hole is compared with the ones before it, which covers every pair once.
void CheckHoles(const Outline& outer, const std::vector<Outline>& holes) {
    const game::navNode field = Polygon(outer);
    for (auto hole = holes.begin(); hole != holes.end(); ++hole) {
        const auto inside = [&](Vector2i corner) { return navMeshInfo::inPoly(corner, field); };
        const auto touches = [&](const Outline& other) {
            return navMeshInfo::is_poly_in_poly(Polygon(*hole), Polygon(other));
        };
        if (!std::ranges::all_of(*hole, inside) || std::any_of(holes.begin(), hole, touches)) {
            throw std::runtime_error("the obstacle at " + hole->front().ToString() +
                                     " touches another or the edge");
        }
    }
}

/// Greedy triangulation: after the outlines, takes every edge that crosses none taken, the shortest first.
class Triangulator {
public:
    void AddOutline(const Outline& outline) {
        const int first = static_cast<int>(points_.size());
        const int count = static_cast<int>(outline.size());
        for (int i = 0; i < count; ++i) {
            points_.push_back(outline[i]);
            outline_of_.push_back(first);
            // Numbers run on from outline to outline: a fence of 8 corners takes 0 to 7 and a hole
            // of 12 takes 8 to 19. The hole's closing edge joins 19 to 8 and is stored as (8, 19),
            // since lookups expect the smaller number first.
            edges_.insert(std::minmax(first + i, first + (i + 1) % count));
        }
    }

    Triangulation Run() {
        for (const Edge& edge : Candidates()) {
            // An accepted edge joins the set at once, so the longer candidates after it are tested
            // against it too.
            if (IsFree(edge)) edges_.insert(edge);
        }
        Triangulation result{.vertices = points_};
        for (const auto& [a, b] : edges_) {
            // Starting c above b finds each triangle once, with its corners in ascending order.
            for (int c = b + 1; c < std::ssize(points_); ++c) {
                if (IsFace(a, b, c)) result.triangles.push_back({a, b, c});
            }
        }
        return result;
    }

private:
    /// The outer outline is added first, so every other one is a hole.
    bool OnOneHole(int a, int b) const { return outline_of_[a] != 0 && outline_of_[a] == outline_of_[b]; }

    std::vector<Edge> Candidates() const {
        std::vector<Edge> candidates;
        for (int b = 0; b < std::ssize(points_); ++b) {
            for (int a = 0; a < b; ++a) {
                // Leaves out chords across a hole. Chords between outer corners stay in, which
                // requires a convex outer outline: across a dent they would run outside the field.
                if (!OnOneHole(a, b)) candidates.emplace_back(a, b);
            }
        }
        // Squared lengths sort like lengths and need no root. Many edges tie in symmetric
        // outlines, and stability settles ties by the order of generation instead of by the
        // library.
        std::ranges::stable_sort(candidates, {}, [&](const Edge& edge) {
            const Vector2i span = points_[edge.first] - points_[edge.second];
            return span.x * span.x + span.y * span.y;
        });
        return candidates;
    }

    bool IsFree(const Edge& edge) const {
        const auto is_end = [&](int vertex) { return vertex == edge.first || vertex == edge.second; };
        const auto meets = [&](int a, int b) {
            // Edges that share an end are let through, since neighbours in a mesh have to meet
            // there.
            return !is_end(a) && !is_end(b) &&
                   game::NavUtil::CheckCross(points_[edge.first], points_[edge.second], points_[a],
                                             points_[b]);
        };
        for (int vertex = 0; vertex < std::ssize(points_); ++vertex) {
            // A vertex passed as a segment of no length asks whether the edge runs through that
            // point; such an edge would leave a corner in the middle of a triangle's side.
            if (meets(vertex, vertex)) return false;
        }
        return std::ranges::none_of(edges_,
                                    [&](const Edge& other) { return meets(other.first, other.second); });
    }

    bool IsFace(int a, int b, int c) const {
        if (!edges_.contains({a, c}) || !edges_.contains({b, c})) return false;
        // Three corners of one hole would fill the hole itself, as happens with a three-cornered
        // one.
        if (OnOneHole(a, b) && OnOneHole(b, c)) return false;
        const game::navNode triangle = Polygon({points_[a], points_[b], points_[c]});
        // The triangle's own corners account for the three. A fourth point means that smaller
        // triangles lie within this one, and keeping both would cover the ground twice.
        return std::ranges::count_if(points_, [&](Vector2i p) { return navMeshInfo::inPoly(p, triangle); }) ==
               3;
    }

    std::vector<Vector2i> points_;
    std::vector<int> outline_of_;  ///< Per point, the first point of its outline.
    std::set<Edge> edges_;
};

}  // namespace

Triangulation Triangulate(const Outline& outer, const std::vector<Outline>& holes) {
    CheckHoles(outer, holes);
    Triangulator triangulator;
    triangulator.AddOutline(outer);
    for (const Outline& hole : holes) triangulator.AddOutline(hole);
    return triangulator.Run();
}

}  // namespace mapgen
