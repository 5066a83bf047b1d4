#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh.h"

namespace engine {

/// Where a picture is taken from.
struct View {
    Vec3 position;
    Quat rotation;
    Mat4 to_clip{1};
};

/// One mesh, ready for the graphics card.
struct Drawing {
    std::shared_ptr<const Mesh> mesh;
    std::vector<IndexRange> ranges;
    /// To world space, for each value of Vertex::pose.
    std::vector<Mat4> poses;
    Material material;
    /// What the drawing is sorted by.
    Vec3 centre;
};

/// Base of everything that cameras draw. A disabled renderer is not drawn.
class Renderer : public Component {
public:
    Material& material() { return material_; }
    const Material& material() const { return material_; }

    /// Nothing when it is out of view.
    virtual std::optional<Drawing> Describe(const View& view) const = 0;

    /// "_alpha", "_white" and "_TintColor".
    bool SetProperty(std::string_view name, const Vec4& value) override;
    bool gathered() const final { return true; }

protected:
    explicit Renderer(const Material& material = {}) : material_(material) {}

    /// The visible share of a mesh that moves as one.
    std::optional<Drawing> DescribeRigid(const View& view, std::shared_ptr<const Mesh> mesh,
                                         const Mat4& to_world = Mat4(1)) const;

private:
    Material material_;
};

}  // namespace engine
