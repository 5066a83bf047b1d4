#include "game/battle_view/hud/arrow_geometry.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr double kRadiansPerDegree = 3.1415 / 180;

constexpr float kSlack = 10;
constexpr float kSlackAbove = 50;

double Cos(double degrees) { return std::cos(degrees * kRadiansPerDegree); }

}  // namespace

bool IsOffScreen(Vec2 point, Vec2 screen) {
    return point.x < -kSlack || point.y < -kSlack || point.x > screen.x + kSlack ||
           point.y > screen.y + kSlackAbove;
}

double DirectionAngle(Vec2 direction) {
    if (direction.x == 0) return direction.y >= 0 ? 90 : 270;
    if (direction.y == 0) return direction.x > 0 ? 0 : 180;
    const double slope = static_cast<double>(direction.y) / direction.x;
    const double angle = std::fmod(std::atan(slope) / kRadiansPerDegree + 180, 180);
    return direction.y > 0 ? angle : angle + 180;
}

std::optional<ArrowPose> OnEdge(Vec2 direction, Vec2 half_size) {
    const float length = std::hypot(direction.x, direction.y);
    if (length == 0) return std::nullopt;
    const double angle = DirectionAngle(direction);
    const double reach =
        std::min(std::abs(half_size.x / Cos(angle)), std::abs(half_size.y / Cos(angle + 90)));
    return ArrowPose{direction * static_cast<float>(reach / length), static_cast<float>(angle - 90)};
}

std::optional<ArrowPose> PlaceArrow(Vec2 direction, Vec2 screen, Vec2 margin) {
    return OnEdge(direction, screen / 2.0f - margin);
}

std::optional<LabelledArrow> PlaceLabelledArrow(Vec2 direction, Vec2 screen, int width, int height,
                                                const LabelMargins& margins) {
    const Vec2 half_label(width / 2, height / 2);
    const std::optional<ArrowPose> label =
        OnEdge(direction, screen / 2.0f - margins.label - half_label / 2.0f);
    if (!label) return std::nullopt;
    // The pointer sits on the label's box as the label sits on the screen.
    const Vec2 on_label = (label->position / screen + 0.5f) * Vec2(width, height) - half_label;
    const std::optional<ArrowPose> pointer = OnEdge(on_label, half_label + margins.pointer);
    if (!pointer) return std::nullopt;
    return LabelledArrow{label->position, *pointer};
}

}  // namespace game
