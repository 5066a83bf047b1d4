/*
 * Orders the running cameras for drawing, and converts between world space, screen pixels and clip
 * space. HalfExtent is the shared basis of the conversions: the point methods scale by it and view
 * builds its projection from it, so they agree on what is in the picture. Main takes its answer
 * from the drawing order, so depth and stacking decide it too.
 */
#include "engine/scene/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

#include "engine/core/data.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/scene/renderer.h"

namespace engine {
namespace {

bool Holds(const std::vector<Ref<Camera>>& cameras, const Ref<Camera>& camera) {
    return std::ranges::find(cameras, camera) != cameras.end();
}

}  // namespace

Ref<Camera> Camera::Main() {
    for (const Ref<Camera>& camera : InDrawingOrder()) {
        if (!camera->overlay) return camera;
    }
    return nullptr;
}

std::vector<Ref<Camera>> Camera::InDrawingOrder() {
    return InDrawingOrder(World::Current().FindComponents<Camera>());
}

std::vector<Ref<Camera>> Camera::InDrawingOrder(std::vector<Ref<Camera>> running) {
    // Goes first, so that a camera stacked on one that is not running is no longer held back and
    // takes its own place by depth.
    std::erase_if(running, [](const Ref<Camera>& camera) { return !camera->IsRunning(); });
    // At equal depth an overlay waits for the camera that would otherwise paint over it.
    std::ranges::stable_sort(
        running, {}, [](const Ref<Camera>& camera) { return std::pair(camera->depth, camera->overlay); });

    std::vector<Ref<Camera>> order;
    for (const Ref<Camera>& camera : running) {
        // A camera in a running one's stack is drawn after that base, whatever its own depth, and
        // so must not also appear by itself.
        if (std::ranges::any_of(running,
                                [&](const Ref<Camera>& base) { return Holds(base->stack_, camera); }))
            continue;
        order.push_back(camera);
        for (const Ref<Camera>& stacked : camera->stack_) {
            if (Holds(running, stacked)) order.push_back(stacked);
        }
    }
    return order;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& point) const {
    constexpr float kLeastDistance = 1e-6f;
    const Vec3 local = object().DirectionToLocal(point - object().position());
    // A perspective extent is zero at the camera's own plane, so a tiny distance stands in to
    // avoid dividing by zero. The z returned below is still the true one, negative for a point
    // behind the camera.
    const Vec2 centred =
        Vec2(local) / HalfExtent(std::abs(local.z) < kLeastDistance ? kLeastDistance : local.z);
    return {PixelOrigin() + (centred + 1.0f) / 2.0f * PixelSize(), local.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& point) const {
    // Undoes WorldToScreenPoint: pixels become -1..1 across the viewport, then local units at the
    // depth given by z.
    const Vec2 centred = (Vec2(point) - PixelOrigin()) / PixelSize() * 2.0f - 1.0f;
    return object().position() + object().DirectionToWorld({centred * HalfExtent(point.z), point.z});
}

View Camera::view() const {
    // The projection wants its sides measured at the near plane; an orthographic extent is the
    // same at any distance.
    const Vec2 half = HalfExtent(near_plane);
    const auto project = orthographic_size > 0 ? glm::orthoLH_NO<float> : glm::frustumLH_NO<float>;
    const Mat4 projection = project(-half.x, half.x, -half.y, half.y, near_plane, far_plane);
    // Built with a scale of one, so that the object's own scale does not stretch the picture.
    const Mat4 to_world = Compose(object().position(), object().rotation(), Vec3(1));
    return {object().position(), object().rotation(), projection * glm::inverse(to_world)};
}

void Camera::Stack(Ref<Camera> camera) {
    std::erase(stack_, nullptr);
    if (camera.get() != this && !Holds(stack_, camera)) stack_.push_back(camera);
}

void Camera::Load(const Data& data) {
    data.Read("field_of_view", field_of_view);
    data.Read("orthographic_size", orthographic_size);
    data.Read("near", near_plane);
    data.Read("far", far_plane);
    data.Read("viewport", viewport);
    data.Read("background", background);
    data.Read("depth", depth);
    data.Read("interface", draws_interface);
    data.Read("keeps_still", keeps_still);
    // An interface camera is an overlay unless the data says otherwise, so draws_interface must be
    // read first.
    overlay = data["overlay"].Or(draws_interface);
    // Listed layers replace the default one rather than add to it. An interface camera that lists
    // none ends with an empty mask, for which ListDrawings returns nothing.
    if (data["layers"] || draws_interface) layers = 0;
    for (const Data& name : data["layers"].Items()) layers |= MaskOf(ReadLayer(name));
}

void Camera::Remap(const CloneMap& map) {
    for (Ref<Camera>& camera : stack_) map.Apply(camera);
}

Vec2 Camera::PixelOrigin() const { return Vec2(viewport[0], viewport[1]) * Screen::size(); }
Vec2 Camera::PixelSize() const { return Vec2(viewport[2], viewport[3]) * Screen::size(); }

Vec2 Camera::HalfExtent(float distance) const {
    // The field of view is the whole angle, hence the half: 60 degrees at distance 10 gives about
    // 5.77. On a viewport of 1600 by 900 pixels the width below comes to about 10.26.
    const float height =
        orthographic_size > 0 ? orthographic_size : distance * std::tan(field_of_view / 2 * kDegToRad);
    return {height * PixelSize().x / PixelSize().y, height};
}

}  // namespace engine
