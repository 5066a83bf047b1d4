#include "host/core/contacts.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "host/core/frame_hub.h"

namespace Tavrin {
namespace {

engine::Vec3 Closest(const engine::Vec3& point, const engine::Vec3& least, const engine::Vec3& most) {
    return glm::clamp(point, least, most);
}

}  // namespace

void Collider::OnCreate() { Contacts::instance(); }

void Collider::Load(const engine::Data& data) {
    data.Read("trigger", isTrigger);
    data.Read("radius", radius);
    data.Read("extents", extents);
    data.Read("center", center);
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const engine::Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    // A zero radius keeps a flat or empty mesh from meeting anything as a sphere would.
    radius = 0;
    if (!sharedMesh_ || sharedMesh_->bounds().empty()) {
        extents = center = engine::Vec3(0);
        return;
    }
    const engine::Bounds& bounds = sharedMesh_->bounds();
    center = bounds.centre();
    extents = (bounds.most - bounds.least) / 2.0f;
}

void CharacterController::Load(const engine::Data& data) { data.Read("ground_height", groundHeight); }

bool Collider::Touches(const Collider& other, const engine::Vec3& shift, float slack) const {
    const engine::Vec3 a = object().PointToWorld(center) + shift,
                       b = other.object().PointToWorld(other.center);
    const bool a_box = extents != engine::Vec3(0), b_box = other.extents != engine::Vec3(0);
    if (a_box && b_box) {
        const engine::Vec3 gap = glm::abs(a - b) - (extents + other.extents - 2 * slack);
        return gap.x <= 0 && gap.y <= 0 && gap.z <= 0;
    }
    if (a_box || b_box) {
        const auto& box = a_box ? *this : other;
        const engine::Vec3 box_centre = a_box ? a : b, sphere_centre = a_box ? b : a;
        const float sphere_radius = a_box ? other.radius : radius;
        const engine::Vec3 reach = box.extents - slack;
        const engine::Vec3 near = Closest(sphere_centre, box_centre - reach, box_centre + reach);
        return glm::length(near - sphere_centre) <= sphere_radius - slack;
    }
    return glm::length(a - b) <= radius + other.radius - 2 * slack;
}

Contacts::Contacts() { FrameHub::AddFixedUpdate(FrameHub::Callback(this, &Contacts::Step)); }

namespace {

/// Each receiver on the collider's object, for as long as both sides last.
void TellSide(ContactPhase phase, bool trigger, const engine::Ref<Collider>& own,
              const engine::Ref<Collider>& other) {
    if (!own || !other) return;
    std::vector<engine::Ref<engine::Component>> receivers;
    engine::Object& holder = own->object();
    for (int i = 0; i < holder.component_count(); ++i)
        if (dynamic_cast<ContactReceiver*>(&holder.component(i)))
            receivers.emplace_back(&holder.component(i));
    for (const auto& receiver : receivers)
        if (receiver && other) dynamic_cast<ContactReceiver&>(*receiver).OnContact(phase, trigger, *other);
}

}  // namespace

void Contacts::Tell(ContactPhase phase, const Touch& touch) {
    TellSide(phase, touch.trigger, touch.a, touch.b);
    TellSide(phase, touch.trigger, touch.b, touch.a);
}

void Contacts::Step() {
    std::vector<engine::Ref<Collider>> colliders = engine::World::Current().FindComponents<Collider>();
    std::erase_if(colliders, [](const auto& c) { return !c->IsRunning(); });
    std::vector<Touch> now;
    for (std::size_t i = 0; i < colliders.size(); ++i)
        for (std::size_t j = i + 1; j < colliders.size(); ++j)
            if (&colliders[i]->object() != &colliders[j]->object() && colliders[i]->Touches(*colliders[j]))
                now.push_back(
                    {colliders[i], colliders[j], colliders[i]->isTrigger || colliders[j]->isTrigger});
    const auto same = [](const Touch& x, const Touch& y) { return x.a == y.a && x.b == y.b; };
    const std::vector<Touch> before = std::move(touching_);
    touching_ = now;
    for (const Touch& touch : before)
        if (std::ranges::none_of(now, [&](const Touch& t) { return same(t, touch); }))
            Tell(ContactPhase::Exit, touch);
    for (const Touch& touch : now)
        Tell(std::ranges::any_of(before, [&](const Touch& t) { return same(t, touch); })
                 ? ContactPhase::Stay
                 : ContactPhase::Enter,
             touch);
}

void CharacterController::SimpleMove(const engine::Vec3& velocity) {
    const float dt = engine::Time::delta();
    const engine::Vec3 step = engine::Vec3(velocity.x, 0, velocity.z) * dt;
    engine::Vec3 position = object().position();
    if (const auto blocker = BlockerOf(step)) {
        if (const auto hub = object().GetComponent<FrameHub>())
            hub->TriggerEngineEvent(EngineEventNames::CharacterControllerHit, blocker);
    } else {
        position += step;
    }
    if (position.y > groundHeight) {
        falling_ += kGravity * dt;
        position.y -= falling_ * dt;
    }
    grounded_ = position.y <= groundHeight;
    if (grounded_) {
        position.y = groundHeight;
        falling_ = 0;
    }
    object().SetPosition(position);
}

engine::Ref<Collider> CharacterController::BlockerOf(const engine::Vec3& step) const {
    const engine::Ref<Collider> own = object().GetComponent<Collider>();
    if (!own || own->isTrigger || step == engine::Vec3(0)) return nullptr;
    for (const auto& other : engine::World::Current().FindComponents<Collider>()) {
        if (&other->object() == &object() || other->isTrigger || !other->IsRunning()) continue;
        if (own->Touches(*other, step, kSkin) && !own->Touches(*other, engine::Vec3(0), kSkin)) return other;
    }
    return nullptr;
}

}  // namespace Tavrin
