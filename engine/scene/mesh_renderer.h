#pragma once

#include "engine/scene/renderer.h"

namespace engine {

/// Draws a mesh that moves with its object.
class MeshRenderer : public Renderer {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    void Load(const Data& data) override;
    std::optional<Drawing> Describe(const View& view) const override;

private:
    std::shared_ptr<const Mesh> mesh_;
};

/// Draws a mesh whose shapes follow bones.
class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr std::string_view kTypeName = "SkinnedMeshRenderer";

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    /// In the order of the mesh's bone names.
    const std::vector<Ref<Object>>& bones() const { return bones_; }
    /// The shapes of a bone that is missing or inactive are hidden.
    void SetSkin(std::shared_ptr<const Mesh> mesh, std::vector<Ref<Object>> bones);

    int blend_shape_count() const { return mesh_ ? static_cast<int>(mesh_->blend_shapes().size()) : 0; }
    /// 0 to 1 for each blend shape; false for a number the mesh has no shape for.
    bool SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    /// The mesh as its blend shapes have moved it.
    std::shared_ptr<const Mesh> drawn_mesh() const;

    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override;
    std::optional<Drawing> Describe(const View& view) const override;

private:
    std::shared_ptr<const Mesh> mesh_;
    std::vector<Ref<Object>> bones_;
    std::vector<float> weights_;
    /// Made again only when a weight has changed.
    mutable std::shared_ptr<const Mesh> morphed_;
};

}  // namespace engine
