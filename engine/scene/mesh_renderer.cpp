/*
 * Turns a mesh and the places of objects into a Drawing for one view, or into nothing when a
 * skinned mesh is missing or out of sight. A rigid mesh takes its object's one matrix, while a
 * skinned one takes a pose for its object and one for each bone. Changing a blend weight drops the
 * cached morphed mesh, and drawn_mesh makes it again when next asked.
 */
#include "engine/scene/mesh_renderer.h"

#include <algorithm>

#include "engine/core/data.h"
#include "engine/core/object.h"

namespace engine {
namespace {

// A sphere must grow by the widest axis to go on holding the shape: a scale of (1, -3, 2) gives 3.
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
    weights_.clear();
    morphed_ = nullptr;
    bones_ = std::move(bones);
    // Pads a short list with empty references, which Describe hides, and drops extras, so that
    // bone i matches the mesh's name i.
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

bool SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blend_shape_count()) return false;
    // The first weight set gives the other shapes a place at 0; until then drawn_mesh hands out
    // the plain mesh.
    weights_.resize(static_cast<std::size_t>(blend_shape_count()));
    if (weights_[static_cast<std::size_t>(index)] != weight) morphed_ = nullptr;
    weights_[static_cast<std::size_t>(index)] = weight;
    return true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < weights_.size()
               ? weights_[static_cast<std::size_t>(index)]
               : 0.0f;
}

std::shared_ptr<const Mesh> SkinnedMeshRenderer::drawn_mesh() const {
    if (!mesh_ || weights_.empty()) return mesh_;
    if (!morphed_) morphed_ = mesh_->Morphed(mesh_, weights_);
    return morphed_;
}

std::optional<Drawing> SkinnedMeshRenderer::Describe(const View& view) const {
    if (!mesh_) return std::nullopt;
    const std::shared_ptr<const Mesh> mesh = drawn_mesh();
    Drawing drawing{mesh, {mesh->whole()}, {}, material(), object().position()};
    const float reach = mesh_->reach();
    Bounds bounds;
    const auto follow = [&](const Object* bone) {
        if (bone && bone->active_in_hierarchy()) {
            drawing.poses.push_back(bone->local_to_world());
            bounds.Enclose(bone->position(), reach * LargestScale(*bone));
        } else {
            // A pose still goes in, or the bones after this one would take the wrong places; its
            // zero scale shrinks the shapes to a point.
            drawing.poses.push_back(Compose(drawing.centre, Quat(), Vec3(0)));
        }
    };
    // The object is pose 0, so bone i is pose i + 1.
    follow(&object());
    for (const Ref<Object>& bone : bones_) follow(bone.get());
    if (!Frustum(view.to_clip).Touches(bounds)) return std::nullopt;
    return drawing;
}

}  // namespace engine
