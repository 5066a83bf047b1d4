/*
 * Turns the pointer's position and button, and what the cameras see, into engine events on the
 * hubs being watched. Each Step drops hubs that are gone, then handles the pointer and then
 * visibility, skipping either part when no hub listens for it. The pointer part casts a ray at the
 * running colliders and compares the result with hovered_ and pressed_ from earlier steps. The
 * visibility part raises an event only when a hub's state differs from the one stored in its
 * entry.
 */
#include "host/core/object_notices.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/input.h"
#include "engine/core/launch_resets.h"
#include "engine/core/world.h"
#include "engine/scene/bounds.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh_ray.h"
#include "engine/scene/renderer.h"
#include "host/core/contacts.h"
#include "host/core/frame_hub.h"
#include "host/core/game_object_extension.h"

namespace Tavrin {

const bool ObjectNotices::kReset = engine::LaunchResets::Keep("ObjectNotices", watched_, hovered_, pressed_);

namespace {

using engine::Vec3;
using Kind = EngineEventNames;

// A range test, so it depends on the pointer kinds standing together in the enumeration, from
// PointerUpAsButton to PointerDown.
bool IsPointerKind(Kind kind) { return kind >= Kind::PointerUpAsButton && kind <= Kind::PointerDown; }
bool IsVisibilityKind(Kind kind) { return kind == Kind::BecameVisible || kind == Kind::BecameInvisible; }

bool Listens(const FrameHub& hub, bool (*of_kind)(Kind)) {
    return std::ranges::any_of(
        hub.callbackList, [&](const auto& entry) { return of_kind(entry.first) && !entry.second.empty(); });
}

/// How far along the ray it first meets the collider, which stands axis-aligned around its centre as it
/// does for contacts.
std::optional<float> Hit(const Collider& collider, const engine::Ray& ray) {
    const Vec3 centre = collider.object().PointToWorld(collider.center);
    // Any non-zero extent makes the collider a box; otherwise it is a sphere of its radius.
    if (collider.extents != Vec3(0)) {
        // Because enter starts at 0, a ray that begins inside the box answers 0, and a box wholly
        // behind the origin fails as its leave is negative.
        float enter = 0, leave = std::numeric_limits<float>::max();
        for (int axis = 0; axis < 3; ++axis) {
            const float low = centre[axis] - collider.extents[axis],
                        high = centre[axis] + collider.extents[axis];
            // A ray parallel to these faces would divide by zero; it can hit only if its origin
            // lies between them.
            if (ray.direction[axis] == 0) {
                if (ray.origin[axis] < low || ray.origin[axis] > high) return std::nullopt;
                continue;
            }
            // Distances count in lengths of the direction. With faces at -1 and 1, origin -5 and
            // direction 2, near is 2 and far is 3.
            float near = (low - ray.origin[axis]) / ray.direction[axis];
            float far = (high - ray.origin[axis]) / ray.direction[axis];
            if (near > far) std::swap(near, far);
            enter = std::max(enter, near);
            leave = std::min(leave, far);
            if (enter > leave) return std::nullopt;
        }
        return enter;
    }
    const Vec3 to_centre = centre - ray.origin;
    // Dividing by the squared length keeps this in the box branch's unit, so the direction need
    // not be normalised.
    const float along = glm::dot(to_centre, ray.direction) / glm::dot(ray.direction, ray.direction);
    const Vec3 closest = ray.origin + ray.direction * along;
    const float miss = glm::length(centre - closest);
    if (miss > collider.radius) return std::nullopt;
    // Half the chord inside the sphere: with radius 5, a miss of 3 and a unit direction it is 4,
    // so a centre 10 along is entered at 6.
    const float inside =
        std::sqrt(collider.radius * collider.radius - miss * miss) / glm::length(ray.direction);
    // The far end of the chord lies behind the origin, so the whole sphere does.
    if (along + inside < 0) return std::nullopt;
    return std::max(along - inside, 0.0f);
}

/// The hub of the object whose collider the pointer is over, nearest first; colliders of objects that
/// nobody listens to still stand in the way.
engine::Ref<FrameHub> UnderPointer() {
    const engine::Ref<engine::Camera> camera = engine::Camera::Main();
    if (!camera) return nullptr;
    const engine::Ray ray = engine::ScreenPointToRay(*camera, engine::Input::Current().mouse_position());
    engine::Ref<Collider> nearest;
    float distance = std::numeric_limits<float>::max();
    for (const auto& collider : engine::World::Current().FindComponents<Collider>()) {
        if (!collider->IsRunning()) continue;
        if (const auto along = Hit(*collider, ray); along && *along < distance) {
            distance = *along;
            nearest = collider;
        }
    }
    // A nearest object without a hub gives null, which StepPointer treats as being over nothing.
    return nearest ? nearest->object().GetComponent<FrameHub>() : nullptr;
}

void Raise(const engine::Ref<FrameHub>& hub, Kind kind) {
    if (hub) hub->TriggerEngineEvent(kind, nullptr);
}

}  // namespace

bool ObjectNotices::Follows(Kind kind) { return IsPointerKind(kind) || IsVisibilityKind(kind); }

void ObjectNotices::Watch(engine::Ref<FrameHub> hub) {
    std::erase_if(watched_, [](const Watched& entry) { return !entry.hub; });
    if (std::ranges::none_of(watched_, [&](const Watched& entry) { return entry.hub == hub; }))
        watched_.push_back({hub});
}

void ObjectNotices::Step() {
    // Must come before StepPointer, which dereferences the hub of each entry.
    std::erase_if(watched_, [](const Watched& entry) { return !entry.hub; });
    if (watched_.empty()) return;
    StepPointer();
    StepVisibility();
}

void ObjectNotices::StepPointer() {
    if (std::ranges::none_of(watched_,
                             [](const Watched& entry) { return Listens(*entry.hub, IsPointerKind); }))
        return;
    const engine::Input& input = engine::Input::Current();
    const engine::Ref<FrameHub> over = UnderPointer();
    if (over != hovered_) {
        // The new hub is stored before the old one hears its exit, and exit comes before enter.
        // Raise ignores a null hub, so moving off into empty space raises the exit alone.
        Raise(std::exchange(hovered_, over), Kind::PointerExit);
        Raise(hovered_, Kind::PointerEnter);
    }
    Raise(hovered_, Kind::PointerOver);
    // The step of a press raises PointerDown without a drag; later steps drag the pressed hub even
    // when the pointer has left it.
    if (input.WasPointerPressed(engine::kLeftMouseButton) && hovered_) {
        pressed_ = hovered_;
        Raise(pressed_, Kind::PointerDown);
    } else if (input.IsPointerHeld(engine::kLeftMouseButton)) {
        Raise(pressed_, Kind::PointerDrag);
    }
    // Not an else branch, so a press and release within one step raise both PointerDown and
    // PointerUp.
    if (input.WasPointerReleased(engine::kLeftMouseButton) && pressed_) {
        const engine::Ref<FrameHub> let_go = std::exchange(pressed_, nullptr);
        Raise(let_go, Kind::PointerUp);
        // Pressing on one hub and letting go over another raises PointerUp on the first and no
        // PointerUpAsButton.
        if (let_go == hovered_) Raise(let_go, Kind::PointerUpAsButton);
    }
}

void ObjectNotices::StepVisibility() {
    if (std::ranges::none_of(watched_,
                             [](const Watched& entry) { return Listens(*entry.hub, IsVisibilityKind); }))
        return;
    std::vector<std::pair<engine::Frustum, engine::LayerMask>> views;
    for (const auto& camera : engine::Camera::InDrawingOrder())
        views.emplace_back(engine::Frustum(camera->view().to_clip), camera->layers);
    // Listeners may call Watch, which changes watched_, so the loop runs over a copy.
    const auto watched = watched_;
    for (const Watched& entry : watched) {
        if (!entry.hub || !Listens(*entry.hub, IsVisibilityKind)) continue;
        const engine::Object& object = entry.hub->object();
        // Stays false for an inactive object, so one that was visible gets BecameInvisible.
        // Otherwise a single camera must both draw the object's layer and touch one of its bounds.
        bool visible = false;
        if (object.active_in_hierarchy()) {
            for (const auto& bounds : GameObjectExtension::OwnRendererBounds(object))
                for (const auto& [frustum, layers] : views)
                    visible =
                        visible || ((layers & engine::MaskOf(object.layer())) && frustum.Touches(bounds));
        }
        // The copy's flag may be out of date and the entry may be gone, so the current one is
        // looked up.
        const auto kept =
            std::ranges::find_if(watched_, [&](const Watched& other) { return other.hub == entry.hub; });
        if (kept == watched_.end() || kept->visible == visible) continue;
        // Stored before the listeners run, as they may change watched_ and leave kept dangling.
        kept->visible = visible;
        Raise(entry.hub, visible ? Kind::BecameVisible : Kind::BecameInvisible);
    }
}

}  // namespace Tavrin
