/*
 * Borrows the main camera for a picture: its placement and field of view are saved, it is framed
 * on the object, one snapshot is taken, and the saved values go back.
 */
#include "host/avatar/avatar_pictures.h"

#include <stdexcept>

#include "engine/desktop/image_codec.h"
#include "engine/scene/camera.h"
#include "engine/scene/snapshot.h"
#include "host/core/game_object_extension.h"

namespace Tavrin::Avatar {

std::optional<engine::Image> Screenshot(engine::Ref<engine::Object> object, int size) {
    const engine::Ref<engine::Camera> camera = engine::Camera::Main();
    if (!camera || !object) return std::nullopt;
    engine::Object& holder = camera->object();
    const engine::Vec3 position = holder.local_position();
    const engine::Quat rotation = holder.local_rotation();
    const engine::Vec3 scale = holder.local_scale();
    const float field_of_view = camera->field_of_view;
    // The four values above must be read before this call and put back only after the snapshot, or
    // the picture would lose its framing.
    GameObjectExtension::ToViewCenter(camera, object);
    auto picture = engine::TakeSnapshot(*camera, size, size);
    holder.SetLocalPosition(position);
    holder.SetLocalRotation(rotation);
    holder.SetLocalScale(scale);
    camera->field_of_view = field_of_view;
    return picture;
}

std::string ScreenshotPng(engine::Ref<engine::Object> object, int size) {
    const auto picture = Screenshot(object, size);
    // Covers a missing camera or object as well as a snapshot that came back empty.
    if (!picture)
        throw std::runtime_error("no picture can be taken of " +
                                 (object ? object->name() : std::string("nothing")));
    return engine::desktop::EncodePng(*picture);
}

}  // namespace Tavrin::Avatar
