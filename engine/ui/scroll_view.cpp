/*
 * Scrolls by moving the object and shifting its panel's clip offset the other way. Drag, Wheel,
 * Rewind and the spring all end in MoveBy, and the limits come from OffsetAfter, which compares
 * the content's box with the panel's window. Drag also adds up travel that OnAnimate turns into a
 * speed; EndDrag turns that speed into a spring target, and OnAnimate eases the object there over
 * the following frames. Travel is in the object's own units, but the spring target is a local
 * position, hence the factors of local scale.
 */
#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/fields.h"
#include "engine/ui/widget.h"

namespace engine::ui {
namespace {

/// The share of a drag that moves content which is already past its limit.
constexpr float kOverdragGive = 0.4f;
constexpr float kReturnStrength = 12;
constexpr float kGlideStrength = 5;
/// How quickly the measured speed follows the pointer's.
constexpr float kVelocityResponse = 20;
constexpr float kTopSpeed = 5000;
constexpr float kRestDistance = 0.25f;
constexpr float kUnitsPerNotch = 100;
/// The wheel, like a finger, can pull a little past the end: that is how a list is asked for more.
constexpr float kWheelOvershoot = 24;

/// The share of the way that something easing in at `strength` covers this frame.
float Approach(float strength) { return 1 - std::exp(-strength * Time::real_delta()); }

// Grows `bounds` by the areas of the active descendants, carrying the matrix down so that all of
// them are measured in one space. It does not go below a clipping panel, whose hidden content
// would otherwise make this view scroll too far.
void AddChildren(const Object& parent, const Mat4& parent_to_view, std::optional<Rect>& bounds) {
    for (int i = 0; i < parent.child_count(); ++i) {
        const Object& child = parent.child(i);
        if (!child.active()) continue;
        const Mat4 to_view =
            parent_to_view * Compose(child.local_position(), child.local_rotation(), child.local_scale());
        if (const std::optional<Rect> area = AreaOf(child); area && !area->empty()) {
            const Rect placed = Transformed(to_view, *area);
            bounds = bounds ? bounds->Union(placed) : placed;
        }
        const Ref<Panel> panel = child.GetComponent<Panel>();
        if (!panel || !panel->clips()) AddChildren(child, to_view, bounds);
    }
}

}  // namespace

Panel& ScrollView::panel() const { return object().Get<Panel>(); }

Rect ScrollView::ContentBounds() const {
    std::optional<Rect> bounds;
    AddChildren(object(), Mat4(1), bounds);
    return bounds.value_or(Rect());
}

Vec2 ScrollView::ConstrainOffset() const { return OffsetAfter({0, 0}); }

Vec2 ScrollView::OffsetAfter(Vec2 travel) const {
    const Rect window = panel().window().Shrunk(panel().softness());
    const Rect content = ContentBounds();
    // Long content must cover the window and short content stay inside it: either way it may rest anywhere
    // between lining up the one pair of edges and the other.
    const Vec2 to_low_edge = window.min - content.min - travel;
    // With a window from -200 to 200 and content from -500 to 200, no travel gives 300 and 0, and
    // the clamp leaves 0: within limits. A travel of 350 gives -50 and -350, so the answer is -50,
    // the way back.
    const Vec2 to_high_edge = window.max - content.max - travel;
    return AlongAxis(
        glm::clamp(Vec2(0), glm::min(to_low_edge, to_high_edge), glm::max(to_low_edge, to_high_edge)));
}

bool ScrollView::ShowsEverything() const {
    const Rect content = ContentBounds();
    const Rect window = panel().window();
    const Vec2 hidden = glm::max(window.min - content.min, content.max - window.max);
    return (axis_ == Axis::kVertical ? hidden.y : hidden.x) <= kRestDistance;
}

void ScrollView::MoveBy(Vec2 delta) {
    // At a local scale of 2, a delta of 10 moves the position by 20 but the clip offset by 10,
    // since only the position is in the parent's units.
    object().SetLocalPosition(object().local_position() + Vec3(delta * Vec2(object().local_scale()), 0));
    panel().SetClipOffset(panel().clip_offset() - delta);
}

void ScrollView::Rewind() {
    StopSpring();
    MoveBy(panel().clip_offset());
}

void ScrollView::SpringTo(Vec2 target, float strength) {
    spring_target_ = target;
    spring_strength_ = strength;
}

void ScrollView::Drag(Vec2 delta) {
    StopSpring();
    const Vec2 scale = object().world_scale();
    if (ShowsEverything() || scale.x == 0 || scale.y == 0) return;
    const Vec2 travel = AlongAxis(delta / scale);
    const Vec2 past_limit_now = ConstrainOffset();
    const bool pulls_further = glm::length(OffsetAfter(travel)) > glm::length(past_limit_now);
    // Only the part beyond the limit is damped. With 10 units left, a travel of 50 ends 40 past,
    // so 40 * 0.6 = 24 is taken off and the content moves 26: the free 10 and 16 of overdrag.
    MoveBy(pulls_further ? travel + (OffsetAfter(travel) - past_limit_now) * (1 - kOverdragGive) : travel);
    dragged_this_frame_ += travel;
}

void ScrollView::EndDrag() {
    if (!ShowsEverything()) {
        // Easing at strength k starts at k times the distance, so dividing by the strength makes
        // the glide set off at the pointer's speed: 1000 units a second gives 200 units. Adding
        // OffsetAfter then pulls the target back inside the limits.
        const Vec2 glide = glm::clamp(velocity_, -kTopSpeed, kTopSpeed) / kGlideStrength;
        const Vec2 travel = (glide + OffsetAfter(glide)) * Vec2(object().local_scale());
        SpringTo(Vec2(object().local_position()) + travel,
                 ConstrainOffset() == Vec2(0) ? kGlideStrength : kReturnStrength);
    }
    velocity_ = dragged_this_frame_ = {0, 0};
    // Called last, so a listener that calls SpringTo replaces the glide set above.
    on_drag_finished();
}

Vec2 ScrollView::Wheel(float notches) {
    if (ShowsEverything()) return {0, 0};
    Vec2 travel = AlongAxis(Vec2(notches, -notches) * kUnitsPerNotch);
    const Vec2 excess = -OffsetAfter(travel);
    // With 30 units left, a travel of 100 would overshoot by 70; swapping that excess for the 24
    // allowed leaves 54.
    travel += glm::clamp(excess, -kWheelOvershoot, kWheelOvershoot) - excess;
    MoveBy(travel);
    return travel;
}

void ScrollView::OnAnimate() {
    if (Time::real_delta() <= 0) return;
    // Taking the frame's drag also clears it, so frames without movement pull the speed towards 0
    // and a pointer held still before release hardly glides. This must run before the return
    // below, as a drag has no spring.
    velocity_ = Lerp(velocity_, std::exchange(dragged_this_frame_, {}) / Time::real_delta(),
                     Approach(kVelocityResponse));
    const Vec2 scale = object().local_scale();
    if (!spring_target_ || scale.x == 0 || scale.y == 0) return;
    const Vec2 remaining = (*spring_target_ - Vec2(object().local_position())) / scale;
    const bool arrives = glm::length(remaining) < kRestDistance;
    // Close to the target the whole remainder is covered at once, as easing alone would only get
    // nearer and the spring would never end.
    MoveBy(arrives ? remaining : remaining * Approach(spring_strength_));
    if (arrives) StopSpring();
}

Vec2 ScrollView::AlongAxis(Vec2 vector) const {
    return axis_ == Axis::kVertical ? Vec2(0, vector.y) : Vec2(vector.x, 0);
}

Rect ScrollView::bounds() const { return solid_ ? panel().window() : Rect(); }

void ScrollView::Load(const Data& data) {
    if (!object().GetComponent<Panel>()) data.Fail("a scroll view needs a Panel with a size beside it");
    data.Read("axis", axis_, {{"horizontal", Axis::kHorizontal}, {"vertical", Axis::kVertical}});
    ReadPivot(data, "content_pivot", content_pivot_);
    data.Read("solid", solid_);
}

}  // namespace engine::ui
