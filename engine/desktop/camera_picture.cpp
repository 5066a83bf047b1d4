/*
 * Takes down what a camera shows in a form that can be compared with the last frame's, from which
 * the frame composer tells what to draw again. Take fills in the setting and the drawings, then
 * notes a revision for each drawing. Equality joins SameSetting, the revisions and SameDrawing,
 * which the composer also asks one by one to find the drawings that changed within an unchanged
 * setting.
 */
#include "engine/desktop/camera_picture.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/screen.h"
#include "engine/scene/draw_list.h"

namespace engine::desktop {
namespace {

bool SameTexture(const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b) {
    if (a != b) return false;
    // The same texture may show another picture since the last frame; a new revision of the same one is
    // told by the picture's revisions.
    return !a || a->shown() == b->shown();
}

// A field that changes the pixels has to be compared here, or the composer may leave the old ones
// standing.
bool SameMaterial(const Material& a, const Material& b) {
    return a.lit == b.lit && a.blend == b.blend && a.tint == b.tint && a.alpha == b.alpha &&
           a.white == b.white && a.rim == b.rim && a.two_sided == b.two_sided &&
           a.depth_test == b.depth_test && a.order == b.order && a.shader == b.shader &&
           SameTexture(a.texture, b.texture);
}

bool SameLight(const Light& a, const Light& b) {
    return a.sun_angles == b.sun_angles && a.sun == b.sun && a.ambient == b.ambient && a.bounce == b.bounce &&
           a.rim == b.rim && a.fog == b.fog && a.fog_range == b.fog_range;
}

}  // namespace

bool SameDrawing(const Drawing& a, const Drawing& b) {
    return a.mesh == b.mesh && SameMaterial(a.material, b.material) && a.poses == b.poses &&
           std::ranges::equal(a.ranges, b.ranges, [](const IndexRange& x, const IndexRange& y) {
               return x.first == y.first && x.count == y.count;
           });
}

bool SameSetting(const CameraPicture& a, const CameraPicture& b) {
    return a.view.position == b.view.position && a.view.rotation == b.view.rotation &&
           a.view.to_clip == b.view.to_clip && SameLight(a.light, b.light) && a.area == b.area &&
           a.background == b.background && a.overlay == b.overlay;
}

CameraPicture CameraPicture::Take(const Camera& camera, const SceneContents& contents, const Light& light) {
    // The area is in whole pixels: a viewport 0.3 wide on a screen of 1366 gives 409.8, rounded to
    // 410.
    CameraPicture picture{
        .camera = camera.keeps_still ? &camera : nullptr,
        .view = camera.view(),
        .light = light,
        .area = glm::round(camera.viewport * Vec4(Screen::size(), Screen::size())),
        .background = camera.background,
        .overlay = camera.overlay,
        .drawings = ListDrawings(camera, contents.renderers),
    };
    for (const Drawing& drawing : picture.drawings) {
        const std::shared_ptr<Texture>& texture = drawing.material.texture;
        // The drawing shares its texture, so the number is copied now to be compared later. One
        // without a texture gets an entry too, which keeps both lists in step by index.
        picture.revisions.push_back(texture ? texture->shown()->revision : 0);
    }
    return picture;
}

bool CameraPicture::operator==(const CameraPicture& other) const {
    // `camera` is left out, so pictures from two cameras can be equal.
    return SameSetting(*this, other) && revisions == other.revisions &&
           std::ranges::equal(drawings, other.drawings, SameDrawing);
}

}  // namespace engine::desktop
