#include "engine/core/object.h"

#include <cstring>

namespace engine {
namespace {

/// A write of the value already there leaves the world poses below as they are: a view that sets its pose
/// every frame would otherwise have them all worked out again. Bit for bit, so that -0 still replaces 0.
template <class T>
bool Unchanged(const T& written, const T& held) {
    return std::memcmp(&written, &held, sizeof(T)) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}

}  // namespace

void Object::SetLocalPosition(const Vec3& position) {
    if (Unchanged(position, local_position_)) return;
    local_position_ = position;
    MarkMoved();
}

void Object::SetLocalRotation(const Quat& rotation) {
    const Quat normalized = glm::normalize(rotation);
    if (Unchanged(normalized, local_rotation_)) return;
    local_rotation_ = normalized;
    MarkMoved();
}

void Object::SetLocalScale(const Vec3& scale) {
    if (Unchanged(scale, local_scale_)) return;
    local_scale_ = scale;
    MarkMoved();
}

void Object::SetPosition(const Vec3& position) {
    SetLocalPosition(parent_ ? parent_->PointToLocal(position) : position);
}

void Object::SetRotation(const Quat& rotation) {
    SetLocalRotation(parent_ ? Inverse(parent_->rotation()) * rotation : rotation);
}

Vec3 Object::PointToLocal(const Vec3& point) const {
    Vec3 local =
        Inverse(local_rotation_) * ((parent_ ? parent_->PointToLocal(point) : point) - local_position_);
    // An axis scaled to nothing has no inverse: all of it lies at 0.
    for (int axis = 0; axis < 3; ++axis)
        local[axis] = local_scale_[axis] == 0 ? 0 : local[axis] / local_scale_[axis];
    return local;
}

const Object::WorldPose& Object::world() const {
    if (!world_is_stale_) return world_;
    world_ = {Compose(local_position_, local_rotation_, local_scale_), local_rotation_, local_scale_};
    if (parent_) {
        const WorldPose& above = parent_->world();
        world_ = {above.matrix * world_.matrix, above.rotation * world_.rotation, above.scale * world_.scale};
    }
    world_is_stale_ = false;
    return world_;
}

void Object::MarkMoved() {
    // Below a stale object everything is stale already.
    if (std::exchange(world_is_stale_, true)) return;
    for (const auto& child : children_) child->MarkMoved();
}

}  // namespace engine
