/*
 * Turns directions from the screen's centre into places along its edge. A direction becomes an
 * angle, and the ray along it is cut where it leaves an inset box. Several arrows are first placed
 * one by one, then sorted and pushed apart edge by edge. A labelled arrow makes the cut twice: for
 * the label within the screen, then for the pointer around the label.
 */
#include "game/battle_view/hud/arrow_geometry.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// DirectionAngle divides by this and Cos multiplies by it, so for slanted directions the shortened
// pi cancels out.
constexpr double kRadiansPerDegree = 3.1415 / 180;

constexpr float kSlack = 10;
constexpr float kSlackAbove = 50;

double Cos(double degrees) { return std::cos(degrees * kRadiansPerDegree); }

/// Moves the places, in ascending order, to stand at least `gap` apart within [low, high], keeping the order
/// and as near to where they were as that allows: a run that would crowd stands centred on where its members
/// wanted to be. Places that cannot all fit share the room evenly.
void Spread(std::vector<float>& places, float low, float high, float gap) {
    const int count = static_cast<int>(std::ssize(places));
    if (count == 0) return;
    if (count > 1) gap = std::min(gap, (high - low) / static_cast<float>(count - 1));
    struct Run {
        int first;
        int size;
        float start;
    };
    std::vector<Run> runs;
    for (int i = 0; i < count; ++i) {
        runs.push_back({i, 1, places[i]});
        for (;;) {
            Run& run = runs.back();
            double sum = 0;
            // Each member votes for the start that would leave it in place, and the run takes the
            // mean. With a gap of 10, places 0, 2 and 50 give votes 0 and -8 for the first two,
            // which go to -4 and 6, while 50 stays.
            for (int j = 0; j < run.size; ++j) sum += places[run.first + j] - static_cast<float>(j) * gap;
            run.start = std::clamp(static_cast<float>(sum / run.size), low,
                                   std::max(low, high - static_cast<float>(run.size - 1) * gap));
            if (runs.size() < 2) break;
            const Run& before = runs[runs.size() - 2];
            if (before.start + static_cast<float>(before.size) * gap <= run.start) break;
            // `run` refers to the element that pop_back destroys, so its size is copied first. The
            // joined run is then measured again, as it may now crowd the one before it.
            const int size = run.size;
            runs.pop_back();
            runs.back().size += size;
        }
    }
    for (const Run& run : runs) {
        for (int j = 0; j < run.size; ++j) places[run.first + j] = run.start + static_cast<float>(j) * gap;
    }
}

}  // namespace

bool IsOffScreen(Vec2 point, Vec2 screen) {
    return point.x < -kSlack || point.y < -kSlack || point.x > screen.x + kSlack ||
           point.y > screen.y + kSlackAbove;
}

double DirectionAngle(Vec2 direction) {
    if (direction.x == 0) return direction.y >= 0 ? 90 : 270;
    if (direction.y == 0) return direction.x > 0 ? 0 : 180;
    const double slope = static_cast<double>(direction.y) / direction.x;
    // atan cannot tell opposite directions apart, so the angle is folded into [0, 180) and the
    // sign of y picks the half: for (1, -1), -45 becomes 135, then 315.
    const double angle = std::fmod(std::atan(slope) / kRadiansPerDegree + 180, 180);
    return direction.y > 0 ? angle : angle + 180;
}

std::optional<ArrowPose> OnEdge(Vec2 direction, Vec2 half_size) {
    const float length = std::hypot(direction.x, direction.y);
    if (length == 0) return std::nullopt;
    const double angle = DirectionAngle(direction);
    // The nearer side wins. Direction (3, 4) in a half box of 300 by 200 reaches the sides at
    // about 500 and 250, so the place is (150, 200), on the top edge.
    const double reach =
        std::min(std::abs(half_size.x / Cos(angle)), std::abs(half_size.y / Cos(angle + 90)));
    return ArrowPose{direction * static_cast<float>(reach / length), static_cast<float>(angle - 90)};
}

std::optional<ArrowPose> PlaceArrow(Vec2 direction, Vec2 screen, Vec2 margin) {
    return OnEdge(direction, screen / 2.0f - margin);
}

std::vector<std::optional<ArrowPose>> PlaceArrows(std::span<const std::optional<Vec2>> directions,
                                                  Vec2 screen, Vec2 margin, float spacing) {
    const Vec2 half = screen / 2.0f - margin;
    std::vector<std::optional<ArrowPose>> poses;
    for (const std::optional<Vec2>& direction : directions) {
        poses.push_back(direction ? PlaceArrow(*direction, screen, margin) : std::nullopt);
    }
    // The edges: top, bottom, right and left, each with the axis along it.
    const struct {
        int axis;
        float across;
    } edges[] = {{0, half.y}, {0, -half.y}, {1, half.x}, {1, -half.x}};
    // An arrow stays with the first edge that claims it, so one in a corner goes to the top or
    // bottom and is not moved again along a side.
    std::vector<bool> taken(poses.size(), false);
    for (const auto& edge : edges) {
        const int axis = edge.axis;
        const float across = edge.across;
        const int other = 1 - axis;
        std::vector<int> on_edge;
        for (int i = 0; i < std::ssize(poses); ++i) {
            if (poses[i] && !taken[i] && std::abs(poses[i]->position[other] - across) < 0.5f)
                on_edge.push_back(i);
        }
        const auto along = [&](int i) { return poses[i]->position[axis]; };
        std::ranges::stable_sort(on_edge, {}, along);
        std::vector<float> places;
        for (const int i : on_edge) places.push_back(along(i));
        // With half.y 200 and a spacing of 60, side arrows stay within 140 of the middle. The
        // floor of 0 keeps the range from turning over on a low screen.
        const float end = axis == 0 ? half.x : std::max(0.0f, half.y - spacing);
        Spread(places, -end, end, spacing);
        for (int k = 0; k < std::ssize(on_edge); ++k) {
            poses[on_edge[k]]->position[axis] = places[k];
            taken[on_edge[k]] = true;
        }
    }
    return poses;
}

std::optional<LabelledArrow> PlaceLabelledArrow(Vec2 direction, Vec2 screen, int width, int height,
                                                const LabelMargins& margins) {
    const Vec2 half_label(width / 2, height / 2);
    const std::optional<ArrowPose> label =
        OnEdge(direction, screen / 2.0f - margins.label - half_label / 2.0f);
    if (!label) return std::nullopt;
    // The pointer sits on the label's box as the label sits on the screen.
    const Vec2 on_label = (label->position / screen + 0.5f) * Vec2(width, height) - half_label;
    // A label at x 400 on a screen 1000 wide stands at 0.9 of the width, so if it is 200 wide the
    // pointer's direction has x = 180 - 100 = 80.
    const std::optional<ArrowPose> pointer = OnEdge(on_label, half_label + margins.pointer);
    if (!pointer) return std::nullopt;
    return LabelledArrow{label->position, *pointer};
}

}  // namespace game
