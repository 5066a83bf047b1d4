#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/image.h"
#include "engine/core/object.h"
#include "engine/scene/bounds.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/texture.h"
#include "host/core/contacts.h"
#include "host/core/frame_hub.h"
#include "host/core/value.h"

/// The launcher's operations on scene objects. Those that return the object return the one given, so calls
/// chain; those given no object do nothing.
namespace Tavrin::GameObjectExtension {

using engine::Object;
using engine::Ref;
using engine::Vec3;

/// A clone placed under the parent with the given local pose.
Object& Instantiate(const Object& object, Ref<Object> parent, const Vec3& position = Vec3(0),
                    const Vec3& rotation = Vec3(0), const Vec3& scale = Vec3(1));
/// Under the parent, keeping the world pose of that moment, then the local pose given.
Ref<Object> SetParent(Ref<Object> object, Ref<Object> parent, const Vec3& position, const Vec3& rotation,
                      const Vec3& scale);
Object& AsName(Object& object, std::string name);
Object& AsChildOf(Object& object, Ref<Object> parent);
Object& AsPosition(Object& object, const Vec3& position);
Ref<Object> AsRectPosition(Ref<Object> object, const Vec3& position);
Object& AsRotation(Object& object, const engine::Quat& rotation);
Object& AsScale(Object& object, const Vec3& scale);
Object& Activate(Object& object);
Object& Deactivate(Object& object);

/// A child by name or a path of names below the object.
Ref<Object> FindChild(const Object& object, std::string_view path);
/// The nearest ancestor of that name, never the object itself.
Ref<Object> FindParent(const Object& object, std::string_view name);
template <class T>
Ref<T> FindChildComponent(const Object& object, std::string_view path) {
    const Ref<Object> found = FindChild(object, path);
    return found ? found->GetComponent<T>() : nullptr;
}
template <class T>
Ref<T> FindParentComponent(const Object& object, std::string_view name) {
    const Ref<Object> found = FindParent(object, name);
    return found ? found->GetComponent<T>() : nullptr;
}
template <class T>
T& GetOrAddComponent(Object& object) {
    return object.GetOrAddComponent<T>();
}
template <class T>
Ref<T> GetOrAddedComponent(Ref<Object> object) {
    return object ? Ref<T>(&object->GetOrAddComponent<T>()) : nullptr;
}
/// On the component's object.
template <class T>
Ref<T> GetOrAddedComponent(Ref<engine::Component> component) {
    return component ? Ref<T>(&component->object().GetOrAddComponent<T>()) : nullptr;
}

/// The listener receives the notification's argument as a T, or none when it is not one.
template <class T>
void ListenEngineEvent(Ref<Object> object, EngineEventNames kind, Action<void(T)> action) {
    if (!object) return;
    FrameHub::AddEngineEventListener(object, kind,
                                     FrameHub::Listener::Adapt(action, [action](const Value& argument) {
                                         action(argument.Is<T>() ? argument.As<T>() : T{});
                                     }));
}
inline void ListenEngineEvent(Ref<Object> object, EngineEventNames kind, Action<void(Value)> action) {
    if (object) FrameHub::AddEngineEventListener(object, kind, std::move(action));
}

/// The editor's places: there are none in a running program.
inline std::string GetInEditorAssetPath(const Object&) { return {}; }

/// Gives every active renderer at and below the object the shading of its material's named resource again,
/// or, when that cannot be read, of the fallback's; colours, textures and strengths stay. A material that
/// neither names is left alone, with a warning.
void ResetMaterialShader(Object& object, const std::string& fallback);

/// Merges the skinned meshes at and below the object into one new skinned renderer, on a child "Combined",
/// and switches the merged ones off. Their textures are stacked into one, and blend shapes of one name
/// move every merged skin that has them. Null when there is nothing to merge.
Ref<engine::SkinnedMeshRenderer> Combine(Object& object);

/// A mesh collider on the first skinned renderer at or below the object, shaped by its mesh; without one, on
/// the first mesh renderer, and the object is switched on. Null for no object; throws when there is no mesh.
Ref<MeshCollider> GenericMeshCollider(Ref<Object> object);
/// Takes every mesh collider off the object and its active descendants at once.
void DestroyMeshCollider(Ref<Object> object);

/// The world box of each renderer on the object itself.
std::vector<engine::Bounds> OwnRendererBounds(const Object& object);
/// The renderers' bounds at and below the object: grown from the average of their centres. Empty at the
/// origin for none.
engine::Bounds GetBoundingBox(Ref<Object> object);
/// Grown from the object's own position.
engine::Bounds CalculateBounds(const Object& object);
/// The centre of the box spanned by the renderers' bounds and the origin; one renderer's own centre.
Vec3 Calculate_CenterPoint(const Object& object);
/// Backs the camera off until the object's bounds fit; answers its local x and y and the distance.
Vec3 FocusCameraOnGameObject(engine::Camera& camera, Ref<Object> object);
void ToViewCenter(Ref<engine::Camera> camera, Ref<Object> object);
void ToCameraCenter(Ref<Object> object);
/// The object framed by the camera as ToViewCenter frames it, drawn once into a picture of width x height,
/// named like the object without "(Clone)". The camera keeps its pose and field of view. Throws where nothing
/// draws, and for no camera or object.
std::shared_ptr<engine::Texture> Screenshot(engine::Camera& camera, int width, int height,
                                            Ref<Object> object);

/// The value's text on the object's label.
void SetText(Ref<Object> object, const Value& value);
/// Loads the picture at the path now and shows it on the object's sprite or texture widget. Nothing for no
/// object, no such picture (logged) or no such widget.
void SetSprite(Ref<Object> object, const std::string& path);
void SetTexture2D(Ref<Object> object, const std::string& path);
/// The same once a load beside the frame has ended, unless the object is gone by then or a later picture has
/// been asked for it or set on it meanwhile.
void SetSpriteAsync(Ref<Object> object, const std::string& path);
void SetTexture2DAsync(Ref<Object> object, const std::string& path);

}  // namespace Tavrin::GameObjectExtension

namespace Tavrin::TextureExtension {

/// Pictures are not written to disk from a running program.
inline void SaveTexture2D(const engine::Image& /*texture*/, const std::string& /*path*/) {}

}  // namespace Tavrin::TextureExtension
