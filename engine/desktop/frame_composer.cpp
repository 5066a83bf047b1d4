#include "engine/desktop/frame_composer.h"

#include <algorithm>

#include "engine/core/screen.h"

namespace engine::desktop {

namespace {

PixelBox WholeScreen() { return {0, 0, Screen::width(), Screen::height()}; }

}  // namespace

void FrameComposer::Draw() {
    scene_.BeginFrame();
    // A full-screen panel that hides the scene spares drawing it: on the software renderer the hall's scene
    // costs more than all of a screen's widgets.
    const bool covered = interface_.Gather();
    const SceneContents contents = SceneContents::Gather();
    const std::vector<Ref<Camera>> cameras = Camera::InDrawingOrder(contents.cameras);
    const auto above = std::ranges::find_if(cameras, &Camera::draws_interface);
    const Light light = Lighting::Current(contents.lightings);
    std::vector<CameraPicture> pictures;
    for (auto camera = covered ? above : cameras.begin(); camera != cameras.end(); ++camera)
        pictures.push_back(CameraPicture::Take(**camera, contents, light));
    const auto below_interface = static_cast<size_t>(covered ? 0 : above - cameras.begin());
    scene_.KeepOnly(pictures);

    // A scene that moved may have moved anywhere. One that moves frame after frame, as a battle's does, is
    // drawn whole every time, so it goes straight to the window: a copy from the kept frame would cost a
    // third as much again as drawing it.
    const bool moved = pictures != drawn_;
    const bool keep = kept_.usable() && !(moved && moved_before_);
    moved_before_ = moved;
    if (kept_.usable() && !keep) kept_.Release();
    const bool kept = keep && kept_.Bind(Screen::size());
    Draw(pictures, below_interface, kept && !moved ? interface_.Changed() : WholeScreen());
    if (keep) kept_.CopyOut();
    drawn_ = std::move(pictures);
}

void FrameComposer::Draw(const std::vector<CameraPicture>& pictures, size_t below_interface,
                         const PixelBox& area) {
    if (area.empty()) return interface_.Draw(area);
    constexpr Color kEmptyScreen = Color::Rgb(0x16294A);
    gl::SetEnabled(GL_SCISSOR_TEST, area != WholeScreen());
    glScissor(area.left, area.bottom, area.right - area.left, area.top - area.bottom);
    glClearColor(kEmptyScreen.r, kEmptyScreen.g, kEmptyScreen.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    for (size_t i = 0; i < below_interface; ++i) scene_.Draw(pictures[i], area);
    glViewport(0, 0, Screen::width(), Screen::height());
    interface_.Draw(area);
    for (size_t i = below_interface; i < pictures.size(); ++i) scene_.Draw(pictures[i], area);
}

Image FrameComposer::Snapshot(const Camera& camera, int width, int height) {
    scene_.BeginFrame();
    const SceneContents contents = SceneContents::Gather();
    CameraPicture seen = CameraPicture::Take(camera, contents, Lighting::Current(contents.lightings));
    // Drawn into the window, where no copy of what stood still belongs.
    seen.camera = nullptr;
    scene_.Draw(seen, WholeScreen());
    const Image screen = ReadBack();
    const int side = std::min(screen.width, screen.height);
    const int left = (screen.width - side) / 2, bottom = (screen.height - side) / 2;
    Image picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.at(x, y) = screen.at(left + x * side / width, bottom + y * side / height);
    }
    return picture;
}

Image FrameComposer::ReadBack() {
    Image image(Screen::width(), Screen::height());
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    for (Pixel& pixel : image.pixels) pixel.a = UINT8_MAX;
    return image;
}

}  // namespace engine::desktop
