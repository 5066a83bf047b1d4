// What it costs to draw the arena with a crowd on it, without the interface.

#include <fmt/core.h>

#include "bench/support/report.h"
#include "engine/core/data.h"
#include "engine/core/world.h"
#include "engine/desktop/platform.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh_renderer.h"

namespace {

using namespace engine;

constexpr int kCrowd = 12;
constexpr int kFrames = 100;
constexpr Vec3 kSpot{22, 0, 45};
constexpr Vec3 kLook{45, 0, 0};
/// Every other frame looks from a hair's breadth further round, so that each is drawn whole rather than
/// kept from the last.
constexpr Vec3 kNudge{0, 0.01f, 0};

std::shared_ptr<const Mesh> MeshAt(std::string_view path) {
    // The path is wrapped in quotes so that it parses as a string value.
    return Mesh::Read(Data::Parse(fmt::format("\"{}\"", path), "benchmark"));
}

Object& BuildScene() {
    Object::Create("arena").AddComponent<MeshRenderer>().SetMesh(MeshAt("mesh/map/vb_fight001"));
    // Read once and shared by the whole crowd.
    const auto body = MeshAt("mesh/role/role_1001");
    for (int i = 0; i < kCrowd; ++i) {
        Object& child = Object::Create("child");
        // Places the crowd evenly on a circle of radius 5 around `kSpot`: with twelve, one stands
        // every 30 degrees.
        child.SetPosition(kSpot + AngleAxis(360.0f * static_cast<float>(i) / kCrowd, kUp) * kForward * 5.0f);
        // Each bone of the mesh is bound to the child object itself, so no skeleton has to be
        // built and no bone moves on its own.
        child.AddComponent<SkinnedMeshRenderer>().SetSkin(
            body, std::vector<Ref<Object>>(body->bones().size(), child));
    }
    Object& eye = Object::Create("camera");
    eye.SetPosition(kSpot + Vec3(0, 17, -16.2f));
    eye.SetEulerAngles(kLook);
    eye.AddComponent<Camera>().field_of_view = 34;
    return eye;
}

void Measure(int rows, Object& eye) {
    // Multiplies before dividing, as 16 / 9 alone would be 1 in integers: 720 rows give 1280
    // columns, and 1080 give 1920. The platform lasts for one measurement, so the two sizes never
    // exist side by side.
    desktop::Platform platform({.width = rows * 16 / 9, .height = rows, .off_screen = true});
    std::vector<double> frames;
    for (int i = 0; i < kFrames; ++i) {
        // Turned before the clock starts, so only the drawing is timed.
        eye.SetEulerAngles(i % 2 == 0 ? kLook : kLook + kNudge);
        frames.push_back(bench::Milliseconds([&] { platform.Draw(); }));
    }
    const std::string name = fmt::format("scene_{}p", rows);
    bench::Report(name + "_median_ms", bench::Percentile(frames, 50), "ms");
    bench::Report(name + "_triangles", platform.statistics().triangles, "triangles");
}

}  // namespace

int main() {
    // Stands before the scene is built and outlives both measurements, which share the one scene
    // and camera.
    World world;
    Object& eye = BuildScene();
    Measure(720, eye);
    Measure(1080, eye);
}
