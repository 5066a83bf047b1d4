#include "engine/scene/mesh_renderer.h"

#include <algorithm>

#include "engine/core/data.h"
#include "engine/core/object.h"

namespace engine {
namespace {

float LargestScale(const Object& object) {
    const Vec3 scale = glm::abs(object.world_scale());
    return std::max({scale.x, scale.y, scale.z});
}

}  // namespace

void MeshRenderer::Load(const Data& data) {
    mesh_ = Mesh::Read(data["mesh"]);
    if (!mesh_->bones().empty()) data.Fail("a mesh with bones needs a SkinnedMeshRenderer");
    material().Read(data["material"]);
}

std::optional<Drawing> MeshRenderer::Describe(const View& view) const {
    return DescribeRigid(view, mesh_, object().local_to_world());
}

void SkinnedMeshRenderer::SetSkin(std::shared_ptr<const Mesh> mesh, std::vector<Ref<Object>> bones) {
    mesh_ = std::move(mesh);
    bones_ = std::move(bones);
    bones_.resize(mesh_ ? mesh_->bones().size() : 0);
}

void SkinnedMeshRenderer::Load(const Data& data) {
    mesh_ = Mesh::Read(data["mesh"]);
    material().Read(data["material"]);
    const Object& skeleton = object().parent() ? *object().parent() : object();
    for (const std::string& name : mesh_->bones()) {
        bones_.push_back(skeleton.FindDescendant(name, Search::kAll));
        if (!bones_.back()) data.Fail("there is no bone \"" + name + "\"");
    }
}

void SkinnedMeshRenderer::Remap(const CloneMap& map) {
    for (Ref<Object>& bone : bones_) map.Apply(bone);
}

std::optional<Drawing> SkinnedMeshRenderer::Describe(const View& view) const {
    if (!mesh_) return std::nullopt;
    Drawing drawing{mesh_, {mesh_->whole()}, {}, material(), object().position()};
    const float reach = mesh_->reach();
    Bounds bounds;
    const auto follow = [&](const Object* bone) {
        if (bone && bone->active_in_hierarchy()) {
            drawing.poses.push_back(bone->local_to_world());
            bounds.Enclose(bone->position(), reach * LargestScale(*bone));
        } else {
            drawing.poses.push_back(Compose(drawing.centre, Quat(), Vec3(0)));
        }
    };
    follow(&object());
    for (const Ref<Object>& bone : bones_) follow(bone.get());
    if (!Frustum(view.to_clip).Touches(bounds)) return std::nullopt;
    return drawing;
}

}  // namespace engine
