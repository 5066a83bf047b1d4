#include "engine/desktop/frame_composer.h"

#include <algorithm>
#include <span>

#include "engine/core/screen.h"

namespace engine::desktop {

void FrameComposer::Draw() {
    constexpr Color kEmptyScreen = Color::Rgb(0x16294A);
    glClearColor(kEmptyScreen.r, kEmptyScreen.g, kEmptyScreen.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    scene_.BeginFrame();

    // A full-screen panel that hides the scene spares drawing it: on the software renderer the hall's scene
    // costs more than all of a screen's widgets.
    const bool covered = interface_.Gather();
    const std::vector<Ref<Camera>> cameras = Camera::InDrawingOrder();
    const auto above = std::ranges::find_if(cameras, &Camera::draws_interface);
    if (!covered) {
        for (const Ref<Camera>& camera : std::span(cameras.begin(), above)) scene_.Draw(*camera);
    }
    glViewport(0, 0, Screen::width(), Screen::height());
    interface_.Draw();
    for (const Ref<Camera>& camera : std::span(above, cameras.end())) scene_.Draw(*camera);
}

Image FrameComposer::Snapshot(const Camera& camera, int width, int height) {
    scene_.BeginFrame();
    scene_.Draw(camera);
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
