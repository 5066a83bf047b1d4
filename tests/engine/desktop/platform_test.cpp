#include "engine/desktop/platform.h"

#include <SDL_image.h>
#include <SDL_mixer.h>

#include <sched.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "engine/core/input.h"
#include "engine/core/scene_changes.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/desktop/browser.h"
#include "engine/desktop/driver_threads.h"
#include "engine/desktop/gl.h"
#include "engine/desktop/image_codec.h"
#include "engine/desktop/sound_output.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh_ray.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/renderer.h"
#include "engine/ui/root.h"
#include "engine/ui/solid.h"
#include "engine/ui/sprite.h"
#include "tests/engine/scene/scene_test.h"
#include "tests/support/log_capture.h"

namespace engine::desktop {
namespace {

MATCHER_P(Shows, rgb, "") {
    const Vec3 seen(arg.r, arg.g, arg.b);
    *result_listener << fmt::format("{:02X}{:02X}{:02X}", arg.r, arg.g, arg.b);
    return glm::distance(seen, Vec3(rgb >> 16, rgb >> 8 & 255, rgb & 255)) < 3;
}

class PlatformTest : public SceneTest {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 800;

    explicit PlatformTest(bool keeps_frames = true)
        : platform_({.width = kWidth,
                     .height = kHeight,
                     .off_screen = true,
                     .off_screen_keeps_frames = keeps_frames}) {
        ui::RegisterComponents();
        Make(R"({"position": [0, 0, -10], "Camera": {"orthographic_size": 4, "background": "#000000"}})");
    }

    /// The pixel that shows this point of the world.
    Pixel At(int x, int y) { return platform_.Capture().at((x + 4) * kWidth / 8, (y + 4) * kHeight / 8); }

    /// The frame as if drawn whole: another background makes all of it new, once to it and once back.
    Image CaptureWhole() {
        Camera& eye = *Camera::Main();
        const Color background = eye.background;
        eye.background = Color::Rgb(0x123456);
        platform_.Capture();
        eye.background = background;
        return platform_.Capture();
    }

    struct Drawn {
        int boxes = 0;
        bool as_if_whole = false;
    };
    /// Draws the next frame: in how many boxes, and whether it came out as if drawn whole afresh.
    Drawn StepInBoxes() {
        Step();
        const Image in_boxes = platform_.Capture();
        const int boxes = platform_.statistics().boxes;
        return {.boxes = boxes, .as_if_whole = in_boxes.pixels == CaptureWhole().pixels};
    }

    /// Whether the frame comes back as it was after the pictures pulse away and back, each frame drawn in
    /// boxes while the mover, in a corner, steps back and forth.
    bool PulsesBackAsItWas(std::span<ui::Widget* const> pictures, Object& mover) {
        const Vec3 corner = mover.position();
        int frame = 0;
        const auto pulsed = [&](float alpha) {
            for (ui::Widget* picture : pictures) picture->SetAlpha(alpha);
            mover.SetPosition(corner + Vec3(static_cast<float>(++frame % 2) * 0.1f, 0, 0));
            Step();
            return platform_.Capture();
        };
        pulsed(0.8f);
        const Image afresh = pulsed(0.8f);
        pulsed(0.3f);
        const Image pulsed_back = pulsed(0.8f);
        EXPECT_GT(platform_.statistics().boxes, 1);
        return pulsed_back.pixels == afresh.pixels;
    }

    /// A still backdrop for what is drawn over it.
    void MakeBackdrop() {
        Make(R"({"position": [0, 0, -5], "Lighting": {},
            "MeshRenderer": {"mesh": {"shape": "box", "size": [6, 6, 1], "color": "#3060FF"}}})");
    }

    /// A small box in front of the backdrop for a test to move, so that what changes is drawn in boxes over
    /// the still copy.
    Object& MakeMover(Vec3 position, float size) {
        return Make(fmt::format(R"({{"position": [{}, {}, {}], "MeshRenderer": {{"mesh":
            {{"shape": "box", "size": [{}, {}, {}], "color": "#FF8000"}}}}}})",
                                position.x, position.y, position.z, size, size, size));
    }

    /// A white picture, half see-through to its edges, where every pixel drawn twice or left out shows.
    void WriteVeil(std::string_view name) {
        assets_.Write(fmt::format("ui/atlas/flags/{}.svg", name), R"(<svg width="40" height="40">
            <rect width="40" height="40" fill="#FFF" opacity=".5"/></svg>)");
    }

    /// A white glow, round, that fades to clear at its edge.
    void WriteGlow() {
        assets_.Write("ui/atlas/flags/glow.svg", R"svg(<svg width="128" height="128">
            <radialGradient id="g" cx="64" cy="64" r="64" gradientUnits="userSpaceOnUse">
            <stop offset="0" stop-color="#FFF"/><stop offset="1" stop-color="#FFF" stop-opacity="0"/></radialGradient>
            <circle cx="64" cy="64" r="64" fill="url(#g)"/></svg>)svg");
    }

    Platform platform_;
};

/// Draws as into a window on a desktop, whose buffer each frame swaps away.
class DesktopPlatformTest : public PlatformTest {
protected:
    DesktopPlatformTest() : PlatformTest(false) {}
};

TEST_F(PlatformTest, AShaderBuiltAfterTheDriverLetGoOfItsCompilerStillCompiles) {
    // The driver's library of built-in functions goes once the platform's own shaders are built.
    EXPECT_NO_THROW(gl::Program(R"(in vec2 corner; out vec2 uv;
        void main() { uv = clamp(corner, 0.0, 1.0); gl_Position = vec4(normalize(vec3(corner, 1.0)), 1.0); })",
                                R"(in vec2 uv; out vec4 color;
        void main() { color = mix(vec4(uv, 0.0, 1.0), vec4(1.0), smoothstep(0.0, 1.0, length(uv))); })"));
}

TEST_F(PlatformTest, DrawsASkinnedBodyThatFlashesAndFadesAsOne) {
    const Object& model = Make(R"({"children": [{"name": "bone"}, {"name": "skin", "SkinnedMeshRenderer": {
        "material": {"lit": false}, "mesh": {"bone": "bone", "shapes": [
            {"shape": "box", "color": "#00FF00", "scale": 0.5}, {"shape": "box", "color": "#FF0000"}]}}}]})");
    model.Child("bone").SetPosition({2, 3, 0});
    EXPECT_THAT(At(2, 3), Shows(0xFF0000));
    EXPECT_THAT(At(0, 0), Shows(0x000000));
    Material& material = model.Get<Renderer>("skin").material();
    material.SetFloat("_alpha", 0.5f);
    EXPECT_THAT(At(2, 3), Shows(0x800000));
    material.SetFloat("_white", 1);
    EXPECT_THAT(At(2, 3), Shows(0x808080));
    model.Child("bone").SetActive(false);
    EXPECT_THAT(At(2, 3), Shows(0x000000));
}

TEST_F(PlatformTest, EachBoneOfALitBodyCarriesItsOwnShapesAndOnlyTheGlowingOnesIgnoreTheLight) {
    // The sun shines from behind: only ambient light falls on the front.
    const Object& model = Make(R"({"children": [{"name": "a"}, {"name": "b"}, {"name": "skin",
        "SkinnedMeshRenderer": {"material": {"rim": 0}, "mesh": {"shapes": [
            {"shape": "box", "bone": "a", "color": "#FF8000", "glow": 1},
            {"shape": "box", "bone": "b", "color": "#FFFFFF"}]}}}],
        "Lighting": {"sun_angles": [0, 180], "sun": "#FFFFFF", "ambient": "#404040", "bounce": "#404040"}})");
    model.Child("a").SetPosition({-2, 2, 0});
    model.Child("b").SetPosition({2, -2, 0});
    EXPECT_THAT(At(-2, 2), Shows(0xFF8000));
    EXPECT_THAT(At(2, -2), Shows(0x404040));
    EXPECT_THAT(At(0, 0), Shows(0x000000));
}

TEST_F(PlatformTest, PaintsTexturesAndUploadsThemAgainOnlyWhenChanged) {
    // A quad facing the camera, its texture's left half red and right half blue.
    Object& quad = Make(R"({"SkinnedMeshRenderer": {"material": {"lit": false}, "mesh": {"shapes": [
        {"shape": "grid", "size": [4, 4], "rotation": [-90, 0, 0], "color": "#FFFFFF"}]}}})");
    auto texture = std::make_shared<Texture>(2, 1);
    texture->pixels().at(0, 0) = {255, 0, 0, 255};
    texture->pixels().at(1, 0) = {0, 0, 255, 255};
    auto& skin = quad.Get<SkinnedMeshRenderer>("");
    skin.material().texture = texture;
    const bool mirrored = At(-1, 0).r < 128;
    EXPECT_EQ(platform_.statistics().texture_uploads, 1);
    EXPECT_THAT(At(mirrored ? 1 : -1, 0), Shows(0xFF0000));
    EXPECT_THAT(At(mirrored ? -1 : 1, 0), Shows(0x0000FF));
    EXPECT_EQ(platform_.statistics().texture_uploads, 0) << "unchanged, so not sent again";
    texture->pixels().at(0, 0) = {0, 255, 0, 255};
    texture->pixels().Changed({0, 0, 1, 1});
    EXPECT_THAT(At(mirrored ? 1 : -1, 0), Shows(0x00FF00));
    EXPECT_EQ(platform_.statistics().texture_uploads, 1);
}

TEST_F(PlatformTest, LightsTheSideThatFacesTheSunEvenWhenMirrored) {
    Object& box =
        Make(R"({"MeshRenderer": {"mesh": {"shape": "box"}, "material": {"_TintColor": "#FF00FF", "rim": 0}},
        "Lighting": {"sun_angles": [0, 0], "sun": "#800000", "ambient": "#000040", "bounce": "#000040"}})");
    EXPECT_THAT(At(0, 0), Shows(0x800040));
    box.SetLocalScale({-2, 1, 1});
    EXPECT_THAT(At(0, 0), Shows(0x800040));
}

TEST_F(PlatformTest, TheInterfaceLiesBetweenTheSceneAndLaterOverlays) {
    Make(
        R"({"position": [0, 0, -5], "MeshRenderer": {"mesh": {"shape": "box", "size": [8, 8, 1], "color": "#FF0000", "glow": 1}}})");
    Make(
        R"({"Camera": {"interface": true}, "Root": {}, "children": [{"Solid": {"size": [600, 600], "color": "#00FF00"}}]})");
    Make(
        R"({"position": [0, 0, -10], "Camera": {"overlay": true, "depth": 1, "layers": ["UIRole"], "orthographic_size": 4}})");
    Make(R"({"layer": "UIRole", "MeshRenderer": {"mesh": {"shape": "box", "color": "#0000FF", "glow": 1}}})");
    Step();
    EXPECT_THAT(At(3, 0), Shows(0xFF0000));
    EXPECT_THAT(At(1, 0), Shows(0x00FF00));
    EXPECT_THAT(At(0, 0), Shows(0x0000FF));
}

TEST_F(PlatformTest, AnInterfaceDrawnOverACamerasPictureLiesUnderTheCamerasAfterIt) {
    Make(
        R"({"position": [0, 0, -5], "MeshRenderer": {"mesh": {"shape": "box", "size": [8, 8, 1], "color": "#FF0000", "glow": 1}}})");
    Object& overlay = Make(
        R"({"position": [0, 0, -10], "Camera": {"overlay": true, "depth": 1, "layers": ["UIRole"], "orthographic_size": 4}})");
    Make(R"({"layer": "UIRole", "MeshRenderer": {"mesh": {"shape": "box", "color": "#0000FF", "glow": 1}}})");
    Object& backdrop =
        Make(R"({"Root": {}, "children": [{"Solid": {"size": [600, 600], "color": "#00FF00"}}]})");
    backdrop.Get<ui::Root>().camera = Camera::Main();
    Step();
    EXPECT_THAT(At(3, 0), Shows(0xFF0000));
    EXPECT_THAT(At(1, 0), Shows(0x00FF00));
    EXPECT_THAT(At(0, 0), Shows(0x0000FF)) << "the later camera draws over it";
    // Over the last camera, it is the rest of the interface, on top.
    backdrop.Get<ui::Root>().camera = overlay.Get<Camera>();
    EXPECT_THAT(At(0, 0), Shows(0x00FF00));
    EXPECT_THAT(At(3, 0), Shows(0xFF0000));
}

TEST_F(PlatformTest, AScreenWideOpaquePanelSparesOnlyTheSceneBelowIt) {
    Make(
        R"({"position": [0, 0, -5], "MeshRenderer": {"mesh": {"shape": "box", "size": [8, 8, 1], "color": "#FF0000", "glow": 1}}})");
    Object& cover = Make(
        R"({"Camera": {"interface": true}, "Root": {}, "children": [{"name": "backdrop", "Anchor": {"stretch": "both"}, "Solid": {"color": "#00FF00"}}]})");
    Make(
        R"({"position": [0, 0, -10], "Camera": {"overlay": true, "depth": 1, "layers": ["UIRole"], "orthographic_size": 4}})");
    Make(R"({"layer": "UIRole", "MeshRenderer": {"mesh": {"shape": "box", "color": "#0000FF", "glow": 1}}})");
    Step();
    Object& backdrop = cover.Child("backdrop");
    struct Case {
        std::string_view what;
        std::function<void()> change;
        int drawings;  ///< The overlay's one, and the scene's unless it is hidden.
        int edge_color;
    };
    const Case cases[] = {
        {"opaque", [] {}, 1, 0x00FF00},
        {"see-through", [&] { backdrop.Get<ui::Solid>().SetAlpha(0.5f); }, 2, 0x808000},
        {"moved aside",
         [&] {
             backdrop.Get<ui::Solid>().SetAlpha(1);
             backdrop.SetLocalPosition({10, 0, 0});
         },
         2, 0x00FF00},
    };
    for (const Case& each : cases) {
        each.change();
        EXPECT_THAT(At(0, 0), Shows(0x0000FF)) << each.what;
        const SceneStatistics& shown = platform_.statistics();
        EXPECT_EQ(shown.draw_calls + shown.copied, each.drawings) << each.what;
        EXPECT_THAT(At(3, 0), Shows(each.edge_color)) << each.what;
    }
}

TEST_F(PlatformTest, WhatStandsStillIsCopiedAndStillHidesWhatMovesBehindIt) {
    Make(
        R"({"position": [0, 0, -5], "MeshRenderer": {"mesh": {"shape": "box", "size": [2, 2, 1], "color": "#FF0000", "glow": 1}}})");
    Object& mover = Make(
        R"({"MeshRenderer": {"mesh": {"shape": "box", "size": [2, 2, 1], "color": "#00FF00", "glow": 1}}})");
    struct Case {
        std::string_view what;
        Vec3 mover_at;
        int center_color;
    };
    const Case cases[] = {
        {"in front", {0.5f, 0, -7}, 0x00FF00},
        {"behind", {0.5f, 0, -3}, 0xFF0000},
        {"aside", {3, 3, -3}, 0xFF0000},
    };
    for (const Case& each : cases) {
        mover.SetPosition(each.mover_at);
        for (const float step : {0.01f, 0.02f, 0.03f}) {
            mover.SetPosition(each.mover_at + Vec3(0, step, 0));
            EXPECT_THAT(At(0, 0), Shows(each.center_color)) << each.what << " " << step;
            EXPECT_THAT(At(-2, -2), Shows(0x000000)) << each.what << " " << step;
        }
        // A mover that stopped for a frame at each step left copies unseen, which makes the next wait.
        for (int frame = 1; frame <= 100 && platform_.statistics().copied == 0; ++frame) {
            mover.SetPosition(each.mover_at - Vec3(0, 0.0001f * static_cast<float>(frame), 0));
            EXPECT_THAT(At(0, 0), Shows(each.center_color)) << each.what << " " << frame;
        }
        EXPECT_EQ(platform_.statistics().copied, 1) << each.what;
        EXPECT_EQ(platform_.statistics().draw_calls, 1) << each.what;
    }
    Camera::Main()->object().SetPosition({0, 0, -11});
    platform_.Capture();
    EXPECT_EQ(platform_.statistics().copied, 0) << "a camera that moves draws everything afresh";
}

TEST_F(PlatformTest, ACameraThatKeepsNothingStillDrawsItsWholeSceneEveryFrame) {
    Make(
        R"({"position": [0, 0, -5], "MeshRenderer": {"mesh": {"shape": "box", "size": [2, 2, 1], "color": "#FF0000", "glow": 1}}})");
    Object& mover = Make(
        R"({"MeshRenderer": {"mesh": {"shape": "box", "size": [1, 1, 1], "color": "#00FF00", "glow": 1}}})");
    Camera& camera = *Camera::Main();
    camera.keeps_still = false;
    for (int frame = 1; frame <= 20; ++frame) {
        mover.SetPosition({3, 3 - 0.001f * static_cast<float>(frame), -3});
        EXPECT_THAT(At(0, 0), Shows(0xFF0000)) << frame;
        EXPECT_EQ(platform_.statistics().copied + platform_.statistics().copies_drawn, 0) << frame;
        EXPECT_EQ(platform_.statistics().draw_calls, 2) << frame;
    }
    // Drawn whole, then into the copy, then over it.
    camera.keeps_still = true;
    for (int frame = 1; frame <= 3; ++frame) {
        mover.SetPosition({3, 2, -3 - 0.001f * static_cast<float>(frame)});
        EXPECT_THAT(At(0, 0), Shows(0xFF0000)) << frame;
    }
    EXPECT_EQ(platform_.statistics().copied, 1);
}

TEST_F(PlatformTest, TheStillCopyOutlastsAShortMoveOfItsCameraButNotALongOne) {
    Make(
        R"({"position": [0, 0, -5], "MeshRenderer": {"mesh": {"shape": "box", "size": [2, 2, 1], "color": "#FF0000", "glow": 1}}})");
    Object& mover = Make(
        R"({"MeshRenderer": {"mesh": {"shape": "box", "size": [1, 1, 1], "color": "#00FF00", "glow": 1}}})");
    Object& camera = Camera::Main()->object();
    const Vec3 rest = camera.position();
    int frames = 0;
    const auto next_frame = [&] {
        mover.SetPosition({3, 3 - 0.001f * static_cast<float>(++frames), -3});
        return platform_.Capture();
    };
    // Drawn whole, then into the copy, then over it.
    for (int frame = 0; frame < 3; ++frame) next_frame();
    ASSERT_EQ(platform_.statistics().copied, 1);
    struct Case {
        std::string_view what;
        int frames_away;
        int copied;  ///< On the second frame back: 0 when the copy had to be drawn again.
    };
    const Case cases[] = {{"a few frames away", 3, 1}, {"a second away", 60, 0}};
    for (const Case& each : cases) {
        for (int frame = 1; frame <= each.frames_away; ++frame) {
            camera.SetPosition(rest + Vec3(0.01f * static_cast<float>(frame), 0, 0));
            next_frame();
        }
        camera.SetPosition(rest);
        next_frame();
        const Image second_back = next_frame();
        EXPECT_EQ(platform_.statistics().copied, each.copied) << each.what;
        EXPECT_THAT(second_back.at(kWidth / 2, kHeight / 2), Shows(0xFF0000)) << each.what;
    }
}

TEST_F(PlatformTest, ACameraBackFromBehindAScreenDrawsItsCopyIntoTheBuffersOfTheLastUntilTheSceneChanges) {
    Make(
        R"({"position": [0, 0, -5], "MeshRenderer": {"mesh": {"shape": "box", "size": [2, 2, 1], "color": "#FF0000", "glow": 1}}})");
    Object& mover = Make(
        R"({"MeshRenderer": {"mesh": {"shape": "box", "size": [1, 1, 1], "color": "#00FF00", "glow": 1}}})");
    int frames = 0;
    // Frames until the still part is drawn into a copy: what they drew it into.
    const auto until_copied = [&] {
        for (int frame = 0; frame < 10; ++frame) {
            mover.SetPosition({3, 3 - 0.001f * static_cast<float>(++frames), -3});
            EXPECT_THAT(At(0, 0), Shows(0xFF0000)) << frames;
            if (platform_.statistics().copies_drawn == 1) return platform_.statistics().copy_buffers_made;
        }
        ADD_FAILURE() << "no copy was drawn";
        return -1;
    };
    EXPECT_EQ(until_copied(), 1);
    struct Case {
        std::string_view what;
        std::function<void()> meanwhile;
        int buffers_made;
    };
    const Case cases[] = {
        {"the same scene", [] {}, 0},
        {"a new scene", [] { ++World::Current().Service<SceneChanges>().count; }, 1},
    };
    for (const Case& each : cases) {
        Object& screen = Make(R"({"Camera": {"interface": true}, "Root": {}, "children": [
            {"Anchor": {"stretch": "both"}, "Solid": {"color": "#0000FF"}}]})");
        EXPECT_THAT(At(0, 0), Shows(0x0000FF)) << each.what;
        EXPECT_EQ(platform_.statistics().draw_calls, 0) << each.what;
        each.meanwhile();
        screen.Destroy();
        EXPECT_EQ(until_copied(), each.buffers_made) << each.what;
    }
}

TEST_F(PlatformTest, WhatStopsForAFrameIsDrawnOverTheStillCopyRatherThanCopiedAgain) {
    Make(
        R"({"position": [0, 0, -5], "MeshRenderer": {"mesh": {"shape": "box", "size": [2, 2, 1], "color": "#FF0000", "glow": 1}}})");
    Object& mover = Make(
        R"({"MeshRenderer": {"mesh": {"shape": "box", "size": [1, 1, 1], "color": "#00FF00", "glow": 1}}})");
    Object& flier = Make(
        R"({"MeshRenderer": {"mesh": {"shape": "box", "size": [1, 1, 1], "color": "#0000FF", "glow": 1}}})");
    Object& camera = Camera::Main()->object();
    const Vec3 rest = camera.position();
    struct Case {
        std::string_view what;
        int mover_stops;   ///< Frames that the mover stands at each place.
        int camera_stops;  ///< The same for the camera; 0 holds it still.
        int most_copies;   ///< Of the still part, drawn afresh in 60 frames.
    };
    // Either would have its copy drawn again every other frame, and seen in none.
    const Case cases[] = {{"a body that stops", 2, 0, 2}, {"the camera that stops", 1, 2, 2}};
    for (const Case& each : cases) {
        int copies = 0, copied_frames = 0;
        for (int frame = 0; frame < 60; ++frame) {
            const auto step = [&](int stops) {
                return 0.001f * static_cast<float>(stops ? frame / stops : 0);
            };
            mover.SetPosition({3, 3 - step(each.mover_stops), -3});
            flier.SetPosition({-3, 3 - step(1), -3});
            camera.SetPosition(rest + Vec3(step(each.camera_stops), 0, 0));
            const Image image = platform_.Capture();
            copies += platform_.statistics().copies_drawn;
            copied_frames += platform_.statistics().copied > 0;
            ASSERT_THAT(image.at(kWidth / 2, kHeight / 2), Shows(0xFF0000)) << each.what << " " << frame;
            ASSERT_THAT(image.at(kWidth * 7 / 8, kHeight / 8), Shows(0x000000)) << each.what << " " << frame;
        }
        EXPECT_LE(copies, each.most_copies) << each.what;
        if (each.camera_stops == 0) {
            EXPECT_GE(copied_frames, 50) << each.what;
        }
    }
}

TEST_F(PlatformTest, ATextureDrawnAgainCountsAsMoving) {
    Object& quad =
        Make(R"({"position": [0, 0, -5], "MeshRenderer": {"material": {"lit": false}, "mesh": {"shapes": [
        {"shape": "grid", "size": [4, 4], "rotation": [-90, 0, 0], "color": "#FFFFFF"}]}}})");
    Object& mover = Make(
        R"({"MeshRenderer": {"mesh": {"shape": "box", "size": [1, 1, 1], "color": "#00FF00", "glow": 1}}})");
    auto texture = std::make_shared<Texture>(1, 1);
    texture->pixels().at(0, 0) = {255, 0, 0, 255};
    quad.Get<MeshRenderer>("").material().texture = texture;
    for (const Pixel pixel : {Pixel{255, 0, 0, 255}, Pixel{0, 0, 255, 255}}) {
        texture->pixels().at(0, 0) = pixel;
        texture->Changed();
        mover.SetPosition({3, 3, -3 - pixel.b / 255.0f});
        EXPECT_THAT(At(0, 0), Shows(pixel.r << 16 | pixel.b));
    }
}

TEST_F(PlatformTest, AFrameDrawnOnlyWhereItChangedIsTheFrameDrawnWhole) {
    Make(R"({"position": [0, 0, -5], "Lighting": {},
        "MeshRenderer": {"mesh": {"shape": "box", "size": [6, 6, 1], "color": "#FF8000"}}})");
    Object& panel = Make(R"({"Camera": {"interface": true}, "Root": {}, "children": [
        {"name": "stays", "position": [-150, 150, 0], "Solid": {"size": [200, 100], "color": "#00FF0080"}},
        {"name": "moves", "Solid": {"size": [120, 120], "color": "#2040FFC0"}}]})");
    Step();
    platform_.Capture();
    EXPECT_GT(platform_.statistics().draw_calls, 0);
    platform_.Capture();
    EXPECT_EQ(platform_.statistics().draw_calls, 0) << "nothing changed, so nothing is drawn again";

    // Over the still panel, and half off screen.
    for (const Vec3& place : {Vec3(-100, 120, 0), Vec3(380, -10, 0)}) {
        panel.Child("moves").SetLocalPosition(place);
        const Image in_part = platform_.Capture();
        const Image whole = CaptureWhole();
        EXPECT_TRUE(in_part.pixels == whole.pixels) << place.x;
    }
}

TEST_F(DesktopPlatformTest, AMovingSceneDrawnStraightIntoTheWindowLooksAsWhenTheFrameIsKept) {
    Object& ball = Make(R"({"position": [0, 0, -5], "Lighting": {},
        "MeshRenderer": {"mesh": {"shape": "sphere", "scale": 5, "color": "#FF8000"}}})");
    Make(R"({"Camera": {"interface": true}, "Root": {}, "children": [
        {"Solid": {"size": [300, 200], "color": "#2040FFC0"}}]})");
    Step();
    Image moving;
    for (const float turn : {10.0f, 20.0f, 30.0f}) {
        ball.SetEulerAngles({turn, turn, 0});
        moving = platform_.Capture();
    }
    const Image standing = platform_.Capture();
    // The driver stores the window's rows the other way up, which rounds some shading by a level.
    int most = 0;
    for (size_t i = 0; i < moving.pixels.size(); ++i) {
        const Pixel a = moving.pixels[i], b = standing.pixels[i];
        most = std::max({most, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    EXPECT_LE(most, 1);
}

TEST_F(PlatformTest, WhatAnOpaqueSpriteHidesOfAPulsingOneIsNotDrawnAgain) {
    // A halo that pulses behind a button of rounded corners, whose sliced picture is opaque inside.
    WriteVeil("halo");
    MakeBackdrop();
    Object& mover = MakeMover({-3, 3, -6}, 0.5f);
    assets_.Write("ui/atlas/flags/button.svg", R"(<svg width="40" height="40" data-border="12 12 12 12">
        <rect x="1" y="1" width="38" height="38" rx="9" fill="#F80" stroke="#024" stroke-width="2"/></svg>)");
    struct Case {
        std::string_view button;
        bool cut;
    };
    for (const auto& [button, cut] : {Case{"#FFFFFF", true}, Case{"#FFFFFFF0", false}}) {
        Object& panel = Make(fmt::format(R"({{"Camera": {{"interface": true}}, "Root": {{}}, "children": [
            {{"Sprite": {{"sprite": "flags/halo", "size": [700, 400]}},
             "TweenAlpha": {{"from": 0.2, "to": 0.9, "duration": 0.3, "style": "ping_pong"}}}},
            {{"Sprite": {{"sprite": "flags/button", "size": [420, 160], "color": "{}"}}}}]}})",
                                         button));
        for (int frame = 0; frame < 5; ++frame) {
            mover.SetPosition({-3 + frame % 2 * 0.2f, 3, -6});
            const Drawn drawn = StepInBoxes();
            if (frame >= 2) {
                // The mover's, and those round the button's inside rather than the halo's whole box.
                EXPECT_EQ(drawn.boxes > 2, cut) << button << frame;
            }
            EXPECT_TRUE(drawn.as_if_whole) << button << frame;
        }
        panel.Destroy();
    }
}

TEST_F(PlatformTest, TheSlicesOfAnOpaqueButtonHideWhatIsBeneathThemAcrossTheirSeams) {
    // A halo that pulses behind a wide button of rounded corners, whose sides are opaque less high than its
    // middle, where they meet it.
    WriteVeil("halo");
    MakeBackdrop();
    Object& mover = MakeMover({-3, 3, -6}, 0.5f);
    assets_.Write("ui/atlas/flags/button.svg", R"(<svg width="120" height="120" data-border="40 40 40 40">
        <rect x="2" y="2" width="116" height="116" rx="30" fill="#F80" stroke="#024" stroke-width="4"/></svg>)");
    Make(R"({"Camera": {"interface": true}, "Root": {}, "children": [
        {"Sprite": {"sprite": "flags/halo", "size": [900, 500]},
         "TweenAlpha": {"from": 0.2, "to": 0.9, "duration": 0.3, "style": "ping_pong"}},
        {"Sprite": {"sprite": "flags/button", "size": [700, 330]}}]})");
    for (int frame = 0; frame < 4; ++frame) {
        mover.SetPosition({-3 + frame % 2 * 0.2f, 3, -6});
        const Drawn drawn = StepInBoxes();
        if (frame >= 2) {
            // The mover's, and eight round the button's inside, whose middle row and the middle of its top
            // and bottom edges hide what is beneath them as one: a sliver left along each seam would make
            // two more.
            EXPECT_EQ(drawn.boxes, 9) << frame;
        }
        EXPECT_TRUE(drawn.as_if_whole) << frame;
    }
}

TEST_F(PlatformTest, APulsingPictureDrawnFromItsSampledPixelsInSeveralBoxesLooksAsIfDrawnWhole) {
    // See-through to its edges, where every pixel drawn twice or left out shows.
    WriteVeil("veil");
    MakeBackdrop();
    // Over its corner, so that the boxes cut its area into several.
    Object& mover = MakeMover({3.2f, 1.9f, -6}, 0.5f);
    Object& panel = Make(R"({"Camera": {"interface": true}, "Root": {}, "children": [
        {"name": "veil", "position": [-20.3, 11.7, 0], "Sprite": {"sprite": "flags/veil", "size": [900, 500]}}]})");
    ui::Widget& veil = panel.Child("veil").Get<ui::Sprite>();
    for (int frame = 0; frame < 6; ++frame) {
        veil.SetAlpha(frame % 2 == 0 ? 0.8f : 0.3f);
        mover.SetPosition({3.2f + frame % 3 * 0.05f, 1.9f, -6});
        const Drawn drawn = StepInBoxes();
        if (frame >= 2) {
            EXPECT_GT(drawn.boxes, 1) << frame;
        }
        EXPECT_TRUE(drawn.as_if_whole) << frame;
    }
}

TEST_F(PlatformTest, PicturesThatOverlapInOneRunOfQuadsAreNotDrawnFromOneSampling) {
    // Two of one see-through picture, the second over the first, that pulse as one: sampled together, the
    // second would hide the first where they overlap rather than blend over it.
    WriteVeil("veil");
    MakeBackdrop();
    // Away in a corner, so that the frame is drawn again in several boxes.
    Object& mover = MakeMover({-3.5f, -3.5f, -6}, 0.3f);
    Object& panel = Make(R"({"Camera": {"interface": true}, "Root": {}, "children": [
        {"name": "a", "position": [-100, 0, 0], "Sprite": {"sprite": "flags/veil", "size": [600, 400]}},
        {"name": "b", "position": [100, 60, 0], "Sprite": {"sprite": "flags/veil", "size": [600, 400]}}]})");
    ui::Widget* const veils[] = {&panel.Child("a").Get<ui::Sprite>(), &panel.Child("b").Get<ui::Sprite>()};
    EXPECT_TRUE(PulsesBackAsItWas(veils, mover));
}

TEST_F(PlatformTest, ARoundPulsingPictureInSeveralBoxesIsDrawnFromItsSampledPixelsOnlyInItsBandsRows) {
    WriteGlow();
    MakeBackdrop();
    // Away in a corner, so that the frame is drawn again in several boxes.
    Object& mover = MakeMover({-3.5f, -3.5f, -6}, 0.3f);
    Object& panel = Make(R"({"Camera": {"interface": true}, "Root": {}, "children": [
        {"name": "glow", "position": [20.3, 30.7, 0], "Sprite": {"sprite": "flags/glow", "size": [900, 500]}}]})");
    ui::Widget* const glow[] = {&panel.Child("glow").Get<ui::Sprite>()};
    EXPECT_TRUE(PulsesBackAsItWas(glow, mover));
    // Its corners, which are clear, are left as they are.
    const double around = 900.0 * 500 * (kHeight / 1080.0) * (kHeight / 1080.0);
    EXPECT_LT(static_cast<double>(platform_.statistics().sampled_pixels), 0.9 * around);
}

/// In a window that keeps its frames and in one that does not.
class EitherWindowTest : public PlatformTest, public testing::WithParamInterface<bool> {
protected:
    EitherWindowTest() : PlatformTest(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Windows, EitherWindowTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "KeepingFrames" : "OnADesktop"; });

TEST_P(EitherWindowTest, ALargePictureThatOnlyPulsesIsDrawnFromItsSampledPixelsAsIfSampledAfresh) {
    // A glow shrunk to its box unevenly, as the hall's halo is, over the scenery.
    WriteGlow();
    MakeBackdrop();
    for (const float alpha : {0.9f, 0.35f}) {
        Object& panel = Make(R"({"Camera": {"interface": true}, "Root": {}, "children": [
            {"name": "glow", "position": [30.3, -11.7, 0], "Sprite": {"sprite": "flags/glow", "size": [1700, 630]}}]})");
        ui::Widget& glow = panel.Child("glow").Get<ui::Sprite>();
        glow.SetAlpha(alpha);
        Step();
        const Image afresh = platform_.Capture();
        // Another colour, sampled from the texture, then back, drawn from what it sampled.
        for (const float pulse : {0.6f, alpha}) {
            glow.SetAlpha(pulse);
            Step();
            const Image pulsed = platform_.Capture();
            // Round, it is drawn in bands, which are sampled as one.
            EXPECT_GT(platform_.statistics().sampled_pixels, 0) << alpha << " " << pulse;
            if (pulse == alpha) {
                EXPECT_TRUE(pulsed.pixels == afresh.pixels) << alpha;
            }
        }
        panel.Destroy();
        Step();
        platform_.Capture();
    }
}

TEST_P(EitherWindowTest, WhatMovesBeforeAStillSceneIsDrawnAgainInBoxesAsIfTheFrameWereDrawnWhole) {
    Make(R"({"position": [0, 0, -4], "Lighting": {},
        "MeshRenderer": {"mesh": {"shape": "box", "size": [6, 6, 1], "color": "#FF8000"}}})");
    Object& mover = Make(R"({"position": [0, 0, -6],
        "MeshRenderer": {"mesh": {"shape": "box", "size": [1, 2, 1], "color": "#3060FF"}}})");
    // A sheet facing the eye, mirrored, which turns the way its triangles face.
    Object& mirrored = Make(R"({"scale": [-1, 1, 1], "MeshRenderer": {"mesh": {"shape": "quad",
        "size": [1.2, 1.2], "rotation": [-90, 0, 0], "color": "#C03090"}}})");
    // A long band, which is placed by its tiles.
    Object& band = Make(R"({"MeshRenderer": {"mesh": {"shape": "grid", "size": [40, 1], "cells": [40, 40],
        "rotation": [-90, 0, 0], "color": "#40C040"}}})");
    ASSERT_TRUE(band.Get<MeshRenderer>("").mesh()->tiled());
    // A body that swings its arm, which is placed by the boxes of what each bone carries, and a cape from
    // its neck to its arm, whose triangles lie between the boxes.
    const Object& body = Make(R"({"position": [1, -1.5, -5], "children": [{"name": "arm"},
        {"name": "skin", "SkinnedMeshRenderer": {"mesh": {"shapes": [
            {"shape": "sphere", "radius": 0.6, "color": "#E0C020"},
            {"bone": "arm", "shape": "capsule", "radius": 0.2, "height": 1.4, "position": [0, -0.6, 0],
             "color": "#20C0E0"}]}}},
        {"name": "cape", "SkinnedMeshRenderer": {"material": {"two_sided": true}, "mesh": {"shape": "strip",
            "color": "#E02060", "rows": [{"points": [[-1.2, 0.4, -0.8], [-0.6, 0.4, -0.8]]},
                                         {"bone": "arm", "points": [[-0.6, -1, -0.8], [0.6, -1, -0.8]]}]}}}]})");
    // A still pane that can be seen through before the mirrored sheet's path, clear of the interface, which
    // is drawn again where it meets the boxes.
    Make(R"({"position": [1.5, 2, -8], "MeshRenderer": {"material": {"blend": "alpha"}, "mesh": {
        "shape": "quad", "size": [1.6, 1.6], "rotation": [-90, 0, 0], "color": "#20E0E080"}}})");
    // Flakes all over the screen, some before the still box and some behind it.
    Make(R"({"position": [0, 0, -5], "ParticleSystem": {"rate": 40, "prewarm": true, "box": [8, 8, 4],
        "life": 3, "size": [0.05, 0.15], "gravity": 0.4, "sway": 0.2,
        "colors": ["#FFFFFF00", "#FFFFFF", "#FFFFFF00"]}})");
    Make(R"({"Camera": {"interface": true}, "Root": {}, "children": [
        {"Solid": {"size": [500, 200], "color": "#00FF0080"}},
        {"position": [200, -250, 0], "Solid": {"size": [160, 160], "color": "#2040FF"}}]})");
    for (int frame = 0; frame < 8; ++frame) {
        mover.SetPosition({frame * 0.3f - 1, 0, -6 + frame % 2 * 3});
        mirrored.SetPosition({2 - frame * 0.3f, 1 + frame % 3 * 0.4f, -7 + frame % 2 * 4});
        band.SetPosition({frame * 0.7f - 18, -2 + frame * 0.1f, -4.5f - frame % 2});
        body.Child("arm").SetLocalEulerAngles({0, 0, frame * 25.0f});
        Step();
        const Image in_boxes = platform_.Capture();
        // What stands still is kept from the second frame that shows it. A window that keeps no frame
        // draws straight into it while the scene moves, until a frame shows the still part from its copy.
        if (frame >= 2 && GetParam()) {
            EXPECT_GT(platform_.statistics().boxes, 1) << frame;
        }
        const Image whole = CaptureWhole();
        EXPECT_EQ(platform_.statistics().boxes, 0);
        EXPECT_TRUE(in_boxes.pixels == whole.pixels) << frame;
    }
    // Frame after frame too.
    for (int frame = 0; frame < 6; ++frame) {
        mover.SetPosition({frame * 0.3f - 1, 0.5f, -6});
        Step();
        platform_.Capture();
        if (frame >= 3) {
            EXPECT_GT(platform_.statistics().boxes, 1) << frame;
        }
    }
}

TEST_F(PlatformTest, ASeeThroughPanelOverBoxesThatOverlapIsDrawnOnceOnEachOfTheirPixels) {
    Make(R"({"position": [0, 0, -4], "Lighting": {},
        "MeshRenderer": {"mesh": {"shape": "box", "size": [6, 6, 1], "color": "#FF8000"}}})");
    // Two long bars that cross and move a little each frame: their boxes overlap where they cross, are too
    // thin to be joined into the box round both, and are cut apart there into three.
    Object& across = Make(R"({"position": [0, 0, -6],
        "MeshRenderer": {"mesh": {"shape": "box", "size": [6, 0.3, 0.3], "color": "#3060FF"}}})");
    Object& upright = Make(R"({"position": [0, 0, -6],
        "MeshRenderer": {"mesh": {"shape": "box", "size": [0.3, 6, 0.3], "color": "#30FF60"}}})");
    Make(R"({"Camera": {"interface": true}, "Root": {}, "children": [
        {"Solid": {"size": [300, 300], "color": "#FFFFFF60"}}]})");
    for (int frame = 0; frame < 5; ++frame) {
        across.SetPosition({0, frame % 2 * 0.05f, -6});
        upright.SetPosition({frame % 2 * 0.05f, 0, -6});
        Step();
        const Image in_boxes = platform_.Capture();
        if (frame >= 2) {
            EXPECT_EQ(platform_.statistics().boxes, 3) << frame;
        }
        const Image whole = CaptureWhole();
        EXPECT_TRUE(in_boxes.pixels == whole.pixels) << frame;
    }
}

TEST_F(PlatformTest, ABodyIsDrawnAgainRoundItsPiecesRatherThanItsBonesBoxesAsIfTheFrameWereDrawnWhole) {
    Make(R"({"position": [0, 0, -3], "Lighting": {},
        "MeshRenderer": {"mesh": {"shape": "box", "size": [8, 8, 1], "color": "#FF8000"}}})");
    // A hoop on a bone, lying aslant, whose bone's box is mostly the room inside and around it.
    const Object& body = Make(R"({"position": [0, 0, -5], "children": [{"name": "bone"},
        {"name": "skin", "SkinnedMeshRenderer": {"mesh": {"shapes": [{"bone": "bone", "shape": "torus",
            "radius": 2, "thickness": 0.15, "segments": 48, "rotation": [-70, 0, 20], "color": "#20C0E0"}]}}}]})");
    Object& bone = body.Child("bone");
    // The pixels in the bone's box where the hoop is and where it was a frame before.
    constexpr long kBonesBoxes = 170'000;
    for (int frame = 0; frame < 6; ++frame) {
        bone.SetLocalPosition({frame % 2 * 0.05f, frame * 0.03f, 0});
        Step();
        const Image in_boxes = platform_.Capture();
        if (frame >= 2) {
            EXPECT_GT(platform_.statistics().boxes, 0) << frame;
            EXPECT_LT(platform_.statistics().box_pixels, kBonesBoxes * 2 / 3) << frame;
        }
        const Image whole = CaptureWhole();
        EXPECT_TRUE(in_boxes.pixels == whole.pixels) << frame;
    }
}

TEST_F(PlatformTest, TheLegsOfABodyThatOnlySwingsItsArmAreKeptWithTheStillSceneAndStillHideTheArm) {
    MakeBackdrop();
    // The arm swings through the legs, from before them to behind them, where they hide it; where it comes
    // out of them, the two lie at the same depth, and the one drawn last shows.
    const Object& body = Make(R"({"position": [0, 0, -7], "children": [{"name": "legs"}, {"name": "arm"},
        {"name": "skin", "SkinnedMeshRenderer": {"mesh": {"shapes": [
            {"bone": "legs", "shape": "box", "size": [1.6, 2, 0.4], "position": [0, -1, 0], "color": "#20C0E0"},
            {"bone": "arm", "shape": "box", "size": [0.3, 0.3, 2], "position": [0, -0.8, 0],
             "color": "#E0C020"}]}}}]})");
    Object& arm = body.Child("arm");
    // The legs' pixels: 1.6 by 2 at 100 pixels a unit.
    constexpr long kLegs = 160 * 200;
    int copies = 0;
    for (int frame = 0; frame < 30; ++frame) {
        arm.SetLocalEulerAngles({0, frame % 2 ? 71.5f : -48.5f, 0});
        Step();
        const Image in_boxes = platform_.Capture();
        const SceneStatistics drawn = platform_.statistics();
        if (frame >= 3) copies += drawn.copies_drawn;
        if (frame >= 25) {
            EXPECT_EQ(drawn.copied, 2) << "the backdrop and the legs, frame " << frame;
            EXPECT_LT(drawn.box_pixels, kLegs)
                << "the legs are not drawn again round the arm, frame " << frame;
        }
        const Image whole = CaptureWhole();
        ASSERT_TRUE(in_boxes.pixels == whole.pixels) << frame;
    }
    EXPECT_EQ(copies, 1) << "the copy takes the legs in once they have stood a while";
}

TEST_P(EitherWindowTest, ACameraBackFromAShortMoveShowsItsStillCopyAsIfTheFrameWereDrawnWhole) {
    Camera& eye = *Camera::Main();
    Make(
        R"({"position": [0, 0, -5], "MeshRenderer": {"mesh": {"shape": "box", "size": [2, 2, 1], "color": "#FF0000", "glow": 1}}})");
    Object& mover = Make(
        R"({"MeshRenderer": {"mesh": {"shape": "box", "size": [1, 1, 1], "color": "#00FF00", "glow": 1}}})");
    Object& camera = eye.object();
    const Vec3 rest = camera.position();
    int frames = 0;
    // Across the screen, so that where it was last shown over the copy is far from where it is now.
    const auto next_frame = [&] {
        mover.SetPosition({0.25f * static_cast<float>(++frames % 24) - 3, 2.5f, -6});
        return platform_.Capture();
    };
    for (int frames_back = 1; frames_back <= 3; ++frames_back) {
        for (int frame = 0; frame < 4; ++frame) next_frame();
        ASSERT_GT(platform_.statistics().copied, 0);
        for (int frame = 1; frame <= 3; ++frame) {
            camera.SetPosition(rest + Vec3(0.01f * static_cast<float>(frame), 0, 0));
            next_frame();
        }
        camera.SetPosition(rest);
        Image back;
        for (int frame = 0; frame < frames_back; ++frame) back = next_frame();
        const Image whole = CaptureWhole();
        EXPECT_TRUE(back.pixels == whole.pixels) << frames_back;
    }
}

/// A window that a test may close while the scene lives on.
class MeshUploadTest : public SceneTest {
protected:
    MeshUploadTest() {
        Make(R"({"position": [0, 0, -10], "Camera": {"orthographic_size": 4}})");
        platform_.emplace(WindowOptions{.width = 200, .height = 200, .off_screen = true});
    }

    std::shared_ptr<const Mesh> DrawnMesh(std::string_view placement) {
        const Object& shown = Make(fmt::format(
            R"({{"position": {}, "MeshRenderer": {{"mesh": {{"shape": "sphere", "radius": 1, "color": "#FF8000"}}}}}})",
            placement));
        for (int frame = 0; frame < 3; ++frame) platform_->Draw();
        return shown.Get<MeshRenderer>("").mesh();
    }

    std::optional<Platform> platform_;
};

bool SameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)) == 0;
}

TEST_F(MeshUploadTest, AMeshLetsGoOfVerticesThatTheDriverHoldsAndFetchesThemBackForItsReaders) {
    const std::shared_ptr<const Mesh> made =
        Mesh::Read(Data::Parse(R"({"shape": "sphere", "radius": 1, "color": "#FF8000"})", "mesh"));
    const std::shared_ptr<const Mesh> mesh = DrawnMesh("[0, 0, 0]");
    EXPECT_FALSE(mesh->holds_vertices());

    const Ray ray{{0, 0, -5}, {0, 0, 1}};
    const std::optional<MeshHit> hit = RaycastMesh(*mesh, std::array{Mat4(1)}, ray);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4, 0.1f);
    EXPECT_TRUE(SameVertices(mesh->vertices(), made->vertices()));
    EXPECT_EQ(mesh->indices(), made->indices());
    // A mesh that its readers need keeps them from then on.
    for (int frame = 0; frame < 3; ++frame) platform_->Draw();
    EXPECT_TRUE(mesh->holds_vertices());

    const std::shared_ptr<const Mesh> outliving = DrawnMesh("[2, 0, 0]");
    EXPECT_FALSE(outliving->holds_vertices());
    platform_.reset();
    EXPECT_TRUE(outliving->holds_vertices()) << "a closed window gives them back";
    EXPECT_TRUE(SameVertices(outliving->vertices(), made->vertices()));
    EXPECT_EQ(outliving->indices(), made->indices());
}

TEST_F(PlatformTest, WindowEventsBecomeInput) {
    const auto send = [&](std::initializer_list<SDL_Event> events) {
        for (SDL_Event event : events) SDL_PushEvent(&event);
        platform_.PumpInput();
        Step();
    };
    const Input& input = Input::Current();
    send({{.key = {.type = SDL_KEYDOWN, .keysym = {SDL_SCANCODE_LALT, SDLK_LALT}}},
          {.key = {.type = SDL_KEYDOWN, .keysym = {SDL_SCANCODE_KP_2, SDLK_KP_2}}},
          {.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 10, .y = 0}},
          {.tfinger = {.type = SDL_FINGERDOWN, .fingerId = 70}},
          {.tfinger = {.type = SDL_FINGERDOWN, .fingerId = 71}},
          {.tfinger = {.type = SDL_FINGERUP, .fingerId = 70}},
          {.tfinger = {.type = SDL_FINGERDOWN, .fingerId = 72, .x = 0.5f, .y = 0.25f}}});
    EXPECT_TRUE(input.WasPressed(Key::k2, {.alt = true}));
    EXPECT_THAT(input.mouse_position(), IsNear(Vec2(10.5f, 799.5f)));
    ASSERT_EQ(input.pointers().size(), 3);
    EXPECT_EQ(input.pointers()[2].pointer, 0);
    EXPECT_EQ(input.pointers()[2].position, Vec2(400, 600));

    send({{.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_FOCUS_LOST}}, {.type = SDL_QUIT}});
    EXPECT_FALSE(input.IsHeld(Key::kAlt));
    EXPECT_TRUE(input.pointers().empty());
    EXPECT_TRUE(world_.quit_requested());
}

TEST_F(PlatformTest, TheDisplayIsKeptAwakeWhileAskedAndThenGivenBack) {
    SDL_EnableScreenSaver();
    Screen::SetSleepTimeout(Screen::kNeverSleep);
    platform_.PumpInput();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Screen::SetSleepTimeout(Screen::kSystemSetting);
    platform_.PumpInput();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

/// How many cores the thread may run on.
int CoresOf(pid_t thread) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    return sched_getaffinity(thread, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : -1;
}

TEST_F(SceneTest, TheDriversThreadsShareTheLoopsCoreForALittleChangeThatItWaitsForAndNoOtherFrame) {
    DriverThreads started;
    Platform platform({.width = 400, .height = 400, .off_screen = true});
    started.Started();
    const std::vector<pid_t> driver = started.threads();
    ASSERT_FALSE(driver.empty()) << "the software renderer fills its tiles on threads of its own";
    Make(R"({"position": [0, 0, -10], "Camera": {"orthographic_size": 4}})");
    Make(R"({"MeshRenderer": {"mesh": {"shape": "box", "size": [4, 4, 1], "color": "#FF0000"}}})");
    Object& mover = Make(R"({"MeshRenderer": {"mesh": {"shape": "box", "size": [0.2, 0.2, 0.2]}}})");
    const int own = CoresOf(0);
    const auto kept_on_one = [&] {
        return std::ranges::all_of(driver, [](pid_t id) { return CoresOf(id) == 1; });
    };

    // The frames of the loop wait for each other, unless one is late.
    bool kept = false;
    for (int frame = 0; frame < 30 && !kept; ++frame) {
        mover.SetPosition({0.01f * static_cast<float>(frame), 0, -2});
        platform.RunFrame();
        kept = kept_on_one();
    }
    EXPECT_TRUE(kept);

    mover.SetPosition({-1, 0, -2});
    platform.Draw();
    EXPECT_TRUE(std::ranges::all_of(driver, [&](pid_t id) { return CoresOf(id) == own; }))
        << "a caller that does not wait for the frame";
    platform.RunFrame();
    Camera::Main()->background = Color::Rgb(0x123456);
    platform.RunFrame();
    EXPECT_TRUE(std::ranges::all_of(driver, [&](pid_t id) { return CoresOf(id) == own; })) << "a whole frame";
}

/// Keeps this process to two of its cores, starts the driver, and ends with 0 when the driver was asked
/// for as many threads.
[[noreturn]] void StartTheDriverOnTwoCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    sched_getaffinity(0, sizeof cores, &cores);
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int core = 0, kept = 0; core < CPU_SETSIZE && kept < 2; ++core) {
        if (!CPU_ISSET(core, &cores)) continue;
        CPU_SET(core, &two);
        ++kept;
    }
    sched_setaffinity(0, sizeof two, &two);
    unsetenv("LP_NUM_THREADS");
    const Platform platform({.width = 64, .height = 64, .off_screen = true});
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::exit(threads && std::atoi(threads) == CPU_COUNT(&two) ? 0 : 1);
}

TEST(RendererThreadsDeathTest, TheSoftwareRendererGetsAThreadForEachCoreThatTheGameMayRunOn) {
    // In a process of its own, which starts the driver afresh; counted all, a machine's cores are more.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartTheDriverOnTwoCores(), testing::ExitedWithCode(0), "");
}

using SoundOutputTest = SceneTest;

TEST_F(SoundOutputTest, ChannelsFollowTheirSources) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SoundOutput output;
    const auto playing = [&] { return output.Update(), Mix_Playing(-1); };
    Object& first = Make(R"({"AudioSource": {"clip": "ui/uisound/ding", "loop": true}})");
    Object& second = first.Clone();
    EXPECT_EQ(playing(), 2);
    first.Get<AudioSource>().Play();
    EXPECT_EQ(playing(), 2);
    first.Get<AudioSource>().Stop();
    second.Destroy();
    EXPECT_EQ(playing(), 0);
}

TEST_F(SoundOutputTest, ATrackThatAnotherFollowedGoesWithItsDecodedSound) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SoundOutput output;
    AudioSource& music = Make(R"({"AudioSource": {"loop": true}})").Get<AudioSource>();
    const std::weak_ptr<const AudioClip> first = [&] {
        std::shared_ptr<const AudioClip> hall = AudioClip::Read("music/hall");
        music.SetClip(hall);
        return hall;
    }();
    music.Play();
    output.Update();
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_FALSE(first.expired()) << "held while it plays";
    music.SetClip(AudioClip::Read("music/fight_001"));
    music.Play();
    output.Update();
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_TRUE(first.expired());
}

TEST_F(SoundOutputTest, WithNoDeviceItSaysSoOnce) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "none", SDL_HINT_OVERRIDE);
    const test::LogCapture log;
    SoundOutput output;
    Make(R"({"AudioSource": {"clip": "ui/uisound/ding"}})");
    output.Update();
    EXPECT_THAT(log.text(), testing::MatchesRegex("Playing without sound[^\n]*\n"));
}

TEST(ImageCodec, PicturesAreStoredTopRowFirst) {
    Image image(16, 32, {0, 0, 0, 255});
    std::fill_n(&image.at(0, 16), 16 * 16, Pixel{255, 0, 0, 255});
    for (const std::string& bytes : {EncodePng(image), EncodeJpeg(image)}) {
        const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> decoded(
            IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1),
            SDL_FreeSurface);
        ASSERT_TRUE(decoded);
        EXPECT_THAT(*static_cast<const Pixel*>(decoded->pixels), Shows(0xFF0000));
    }
}

TEST(Browser, OpensNothingButWebAddresses) {
    for (const char* url : {"", "file:///etc/passwd", "--help", "run.desktop"}) EXPECT_FALSE(OpenUrl(url));
}

}  // namespace
}  // namespace engine::desktop
