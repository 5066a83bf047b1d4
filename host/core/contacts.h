#pragma once

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/data.h"
#include "engine/core/object.h"
#include "engine/scene/mesh.h"
#include "host/core/singleton.h"

namespace Tavrin {

/// A volume that meets others: a sphere, or a box when it has extents.
class Collider : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Collider";

    void Load(const engine::Data& data) override;

    /// Contact with a trigger is an overlap: the two pass through each other.
    bool isTrigger = false;
    float radius = 0.5f;
    /// Half sizes; zero for a sphere.
    engine::Vec3 extents{0};
    engine::Vec3 center{0};

    /// With this collider moved by `shift`, and both shrunk by `slack` so that a touch must go that deep.
    bool Touches(const Collider& other, const engine::Vec3& shift = engine::Vec3(0), float slack = 0) const;

protected:
    void OnCreate() override;
};

/// A collider shaped by a mesh: the box that holds the mesh, in the object's own space.
class MeshCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "MeshCollider";

    const std::shared_ptr<const engine::Mesh>& sharedMesh() const { return sharedMesh_; }
    /// An empty mesh leaves nothing to meet: the box shrinks to its centre.
    void SetSharedMesh(std::shared_ptr<const engine::Mesh> mesh);

private:
    std::shared_ptr<const engine::Mesh> sharedMesh_;
};

enum class ContactPhase { Enter, Stay, Exit };

/// A component that hears its object's contacts.
class ContactReceiver {
public:
    virtual ~ContactReceiver() = default;
    /// `trigger` when either side is a trigger.
    virtual void OnContact(ContactPhase phase, bool trigger, Collider& other) = 0;
};

/// Finds, at each fixed step, which colliders began, went on or stopped touching, and tells the receivers on
/// both objects.
class Contacts : public Singleton<Contacts> {
public:
    Contacts();
    void Step();

private:
    using Pair = std::pair<engine::Handle, engine::Handle>;
    struct Touch {
        engine::Ref<Collider> a, b;
        bool trigger;
    };
    static void Tell(ContactPhase phase, const Touch& touch);

    std::vector<Touch> touching_;
};

/// Moves an object over the ground under gravity, as a walking character does. A solid collider on its object
/// stops it at other solid colliders, a little inside them, so that the two are seen to touch.
class CharacterController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CharacterController";

    void Load(const engine::Data& data) override;

    static constexpr float kGravity = 9.81f;
    /// How far into a solid collider a character may go.
    static constexpr float kSkin = 0.05f;

    /// Horizontal velocity in units per second; gravity pulls it down to the ground.
    void SimpleMove(const engine::Vec3& velocity);
    bool isGrounded() const { return grounded_; }

    float groundHeight = 0;

private:
    /// The solid collider that the step would push into, if any. One already entered does not hold it.
    engine::Ref<Collider> BlockerOf(const engine::Vec3& step) const;

    float falling_ = 0;
    bool grounded_ = true;
};

}  // namespace Tavrin
