#include "engine/desktop/frame_composer.h"

#include <algorithm>
#include <limits>

#include "engine/core/screen.h"
#include "engine/scene/quality.h"

namespace engine::desktop {
namespace {

/// The scene's height in pixels, by quality level.
constexpr int kMostRows[Quality::kBest + 1] = {720, 1080, std::numeric_limits<int>::max()};
constexpr Color kEmptyScreen = Color::Rgb(0x16294A);

void BindWindow() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
}

}  // namespace

void FrameComposer::Draw() {
    scene_.BeginFrame();
    const std::vector<Ref<Camera>> cameras = Camera::InDrawingOrder();
    const auto above =
        std::ranges::find_if(cameras, [](const Ref<Camera>& camera) { return camera->draws_interface; });
    DrawBackdrop({cameras.begin(), above});
    BindWindow();
    interface_.Draw();
    for (const Ref<Camera>& camera : std::span(above, cameras.end())) scene_.Draw(*camera, Screen::size());
}

void FrameComposer::DrawBackdrop(std::span<const Ref<Camera>> cameras) {
    const int rows = std::min(Screen::height(), kMostRows[Quality::level()]);
    const glm::ivec2 size(std::max(Screen::width() * rows / Screen::height(), 1), rows);
    const bool reduced = rows < Screen::height() && !cameras.empty();
    reduced ? reduced_.Bind(size) : BindWindow();
    glClearColor(kEmptyScreen.r, kEmptyScreen.g, kEmptyScreen.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (const Ref<Camera>& camera : cameras) scene_.Draw(*camera, size);
    if (!reduced) return;
    BindWindow();
    reduced_.Stretch();
}

Image FrameComposer::ReadBack() {
    Image image(Screen::width(), Screen::height());
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    for (Pixel& pixel : image.pixels) pixel.a = UINT8_MAX;
    return image;
}

}  // namespace engine::desktop
