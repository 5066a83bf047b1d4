/*
 * Fills a world with what one picture shows. Stage instantiates the subject, starts its animator
 * states, runs the world up to the wanted moment and only then settles the camera, because the
 * framing measures the subject in its final pose. A main camera found in the world is kept and
 * changed only by explicit settings. Otherwise AddCamera makes one, and unless a position is
 * given, Frame sets its distance and clip planes from the bounds that Measure finds.
 */
#include "tools/preview/stage.h"

#include <fmt/core.h>

#include <cmath>

#include "engine/core/screen.h"
#include "engine/core/templates.h"
#include "engine/scene/animator.h"
#include "engine/scene/camera.h"
#include "engine/scene/lighting.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/ui/root.h"
#include "engine/ui/widget.h"

namespace preview {
namespace {

using namespace engine;

constexpr float kLongestStep = 1.0f / 60;
/// From the front of a model, a little above and aside.
constexpr Vec2 kUsualAngles{15, 160};
constexpr float kUsualFieldOfView = 30;

Data Quoted(const std::string& text) { return Data::Parse(fmt::format("\"{}\"", text), "the command line"); }

Object& Instantiate(const std::string& subject) {
    if (subject.starts_with("mesh/")) {
        Object& object = Object::Create(subject);
        const auto mesh = Mesh::Read(Quoted(subject));
        // A mesh on its own has no skeleton, so every bone it expects is tied to the object
        // itself.
        object.AddComponent<SkinnedMeshRenderer>().SetSkin(
            mesh, std::vector<Ref<Object>>(mesh->bones().size(), object));
        return object;
    }
    Object& object = Templates::Instantiate(subject);
    if (!object.GetComponentsInChildren<ui::Widget>().empty() &&
        object.GetComponentsInChildren<ui::Root>().empty()) {
        Object& root = Object::Create("interface");
        root.AddComponent<ui::Root>();
        object.SetParent(root);
    }
    // The subject is returned, not the root that may have been put above it, so states and
    // velocity act on the subject.
    return object;
}

void PlayEverywhere(const Object& subject, const std::string& state) {
    bool known = false;
    for (const Ref<Animator>& animator : subject.GetComponentsInChildren<Animator>()) {
        if (!animator->HasState(state)) continue;
        animator->Play(state);
        known = true;
    }
    // Animators that lack the state are passed over; it is an error only when none of them has it.
    if (!known) throw std::runtime_error(fmt::format("\"{}\" has no state \"{}\"", subject.name(), state));
}

Bounds Measure(const Object& subject) {
    constexpr float kHuge = 1e6f;
    // Shrinks the world a million times, so that a point 500 units out lands at 0.0005 and is not
    // left out for lying beyond the view.
    const View everything{.to_clip = Compose({}, Quat(), Vec3(1 / kHuge))};
    Bounds bounds;
    for (const Ref<Renderer>& renderer : subject.GetComponentsInChildren<Renderer>()) {
        const std::optional<Drawing> drawing = renderer->Describe(everything);
        if (!drawing) continue;
        for (const Vertex& vertex : drawing->mesh->vertices()) {
            // Goes through the vertex's pose matrix, so the bounds follow the animated shape
            // rather than the mesh at rest.
            bounds.Enclose(drawing->poses[vertex.pose] * Vec4(vertex.position, 1));
        }
    }
    return bounds;
}

// Backs the camera away along its own direction, so its angles and field of view must be set
// first. A radius of 1 at 30 degrees in a square picture gives 1 / tan(15°), about 3.73; a zoom of
// 2 halves that. In a picture taller than wide the aspect narrows the slope, so that the sides fit
// too. With empty bounds the camera stays as it is.
void Frame(Camera& camera, const Bounds& bounds, float zoom) {
    if (bounds.empty()) return;
    const float radius = glm::distance(bounds.least, bounds.most) / 2;
    const float slope = std::tan(camera.field_of_view / 2 * kDegToRad) * std::min(Screen::aspect(), 1.0f);
    const float distance = radius / slope / zoom;
    camera.object().SetPosition(bounds.centre() - camera.object().forward() * distance);
    camera.near_plane = distance / 20;
    camera.far_plane = distance + 2 * radius;
}

Camera& AddCamera(const Staging& staging) {
    Camera& camera = Object::Create("camera").AddComponent<Camera>();
    camera.layers |= MaskOf(Layer::kUiRole);
    camera.field_of_view = kUsualFieldOfView;
    camera.background = Quoted(staging.background).As<Color>();
    camera.object().SetEulerAngles({kUsualAngles, 0});
    return camera;
}

}  // namespace

void Stage(World& world, const std::string& subject, float seconds, const Staging& staging) {
    Object& object = Instantiate(subject);
    for (const std::string& state : staging.states) PlayEverywhere(object, state);
    world.Tick(0);
    // The last step takes what is left: 0.04 s runs as two steps of 1/60 s and one of about 0.0067
    // s. With zero seconds only the tick above happens.
    for (float left = seconds; left > 0; left -= kLongestStep) {
        const float step = std::min(left, kLongestStep);
        object.SetPosition(object.position() + staging.velocity * step);
        world.Tick(step);
    }

    const Ref<Camera> own = Camera::Main();
    Camera& camera = own ? *own : AddCamera(staging);
    if (staging.field_of_view) camera.field_of_view = *staging.field_of_view;
    if (staging.angles) camera.object().SetEulerAngles({*staging.angles, 0});
    // Turns the sun by the camera's yaw, after any given angles are applied, so the light keeps
    // its side relative to the viewer.
    if (!own)
        camera.object().AddComponent<Lighting>().light.sun_angles[1] += camera.object().euler_angles().y;
    // A given position also skips the framing, so the zoom has no effect and the clip planes stay
    // as they were.
    if (staging.position) {
        camera.object().SetPosition(*staging.position);
    } else if (!own) {
        Frame(camera, Measure(object), staging.zoom);
    }
}

}  // namespace preview
