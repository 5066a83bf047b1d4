#pragma once

#include <vector>

#include "engine/scene/scene_contents.h"

namespace engine::desktop {

/// All that one camera's picture is drawn from. Two frames with equal pictures draw the same pixels.
struct CameraPicture {
    /// Which took it, if its still part may be kept.
    const Camera* camera = nullptr;
    View view;
    Light light;
    glm::ivec4 area{0};  ///< In pixels: left, bottom, width and height.
    Color background;
    bool overlay = false;
    /// In drawing order.
    std::vector<Drawing> drawings;
    /// Of each drawing's texture as it was when the picture was taken; 0 for none.
    std::vector<std::uint64_t> revisions;

    /// What `camera` sees of `contents` now, in that light.
    static CameraPicture Take(const Camera& camera, const SceneContents& contents, const Light& light);

    bool operator==(const CameraPicture& other) const;
};

/// Whether the two would be drawn from the same place, in the same light, on the same background.
bool SameSetting(const CameraPicture& a, const CameraPicture& b);
/// Whether the two draw the same, as far as their textures' revisions can be told apart.
bool SameDrawing(const Drawing& a, const Drawing& b);

}  // namespace engine::desktop
