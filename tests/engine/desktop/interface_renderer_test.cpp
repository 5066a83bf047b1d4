#include <gmock/gmock.h>

#include "engine/core/render_target.h"
#include "engine/desktop/frame_composer.h"
#include "engine/desktop/platform.h"
#include "engine/desktop/texture_pages.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "tests/engine/ui/interface_test.h"
#include "tests/support/log_capture.h"

namespace engine::desktop {
namespace {

using testing::AllOf;
using testing::Ge;
using testing::Le;

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};

class InterfaceRendererTest : public ui::InterfaceTest {
protected:
    Object& BuildOnBlack(const std::string& children) {
        return Build(R"({"Solid": {"color": "black", "size": 2000}}, )" + children);
    }

    Pixel At(Vec2 point) {
        const glm::ivec2 pixel(ui::Root::InterfaceToScreen(point));
        return platform_.Capture().at(pixel.x, pixel.y);
    }

    /// The box round every pixel of that colour, in interface space.
    ui::Rect Extent(Pixel color) {
        const Image shot = platform_.Capture();
        ui::Rect found{Vec2(INFINITY), Vec2(-INFINITY)};
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                if (shot.at(x, y) == color) found = found.Union({{x, y}, {x + 1, y + 1}});
            }
        }
        return {ui::Root::ScreenToInterface(found.min), ui::Root::ScreenToInterface(found.max)};
    }

    Platform platform_{{.width = 960, .height = 540, .off_screen = true}};
};

TEST_F(InterfaceRendererTest, PicturesAreUprightAndSlicesKeepTheirBorders) {
    assets_.Write("ui/atlas/flags/band.svg", R"(<svg width="40" height="40" data-border="0 16 0 0">
        <rect width="40" height="40" fill="#0F0"/><rect width="40" height="10" fill="#F00"/></svg>)");
    Object& screen = BuildOnBlack(R"({"name": "flag", "Sprite": {"sprite": "flags/band", "size": 400}},
                                     {"name": "photo", "position": [600, 0], "Texture": {"size": 200}})");
    EXPECT_EQ(Extent(kRed), (ui::Rect{{-200, 190}, {200, 200}}));

    Image photo(1, 2, kGreen);
    photo.at(0, 0) = kRed;
    screen.Get<ui::Texture>("photo").SetImage(photo);
    EXPECT_EQ(At({600, -90}), kRed);
    EXPECT_EQ(At({600, 90}), kGreen);
}

TEST_F(InterfaceRendererTest,
       ASpriteShownLargerIsDrawnFromTheSizeAtHandUntilItsOwnIsReadyAndExactlyInACapture) {
    assets_.Write("ui/atlas/flags/halves.svg", R"(<svg width="40" height="40">
        <rect width="40" height="40" fill="#0F0"/><rect width="40" height="20" fill="#F00"/></svg>)");
    ui::Sprite& flag = BuildOnBlack(R"({"name": "flag", "Sprite": {"sprite": "flags/halves", "size": 20}})")
                           .Get<ui::Sprite>("flag");
    EXPECT_EQ(At({0, 5}), kRed);
    // Pixels along the middle that are neither colour: where the edge between them is smoothed.
    const auto smoothed = [](const Image& shot) {
        int count = 0;
        for (int y = 0; y < shot.height; ++y) {
            const Pixel pixel = shot.at(shot.width / 2, y);
            count += pixel != kRed && pixel != kGreen && pixel != kBlack;
        }
        return count;
    };
    flag.SetSize({800, 800});
    platform_.Draw();
    const int from_small = smoothed(FrameComposer::ReadBack());
    EXPECT_GT(from_small, 8) << "the small picture, enlarged";
    const Image exact = platform_.Capture();
    EXPECT_LE(smoothed(exact), 2);
    EXPECT_EQ(exact.at(exact.width / 2, exact.height / 2 + 20), kRed);
    platform_.Draw();
    EXPECT_LE(smoothed(FrameComposer::ReadBack()), 2) << "and drawn from its own size from then on";
}

TEST_F(InterfaceRendererTest, APictureDrawnIntoIsUploadedAgainOnlyWhenItChanged) {
    Object& screen = BuildOnBlack(R"({"name": "canvas", "Texture": {"size": 200}})");
    RenderTarget target(2, 2, "canvas");
    target.Draw({0, 0, 2, 2}, Image(1, 1, kRed));
    screen.Get<ui::Texture>("canvas").SetImage(target.shown());
    EXPECT_EQ(At({0, 0}), kRed);
    target.Draw({0, 0, 2, 2}, Image(1, 1, kGreen));
    EXPECT_EQ(At({0, 0}), kGreen);
    // A write that nobody announces is not seen: the upload follows the revision alone.
    const_cast<Image&>(target.image()).pixels.assign(4, kRed);
    EXPECT_EQ(At({0, 0}), kGreen);
}

TEST_F(InterfaceRendererTest, PagesAfterTheFirstStartSmallAndDoubleOnce) {
    TexturePages pages;
    // With its gutter a quarter of a page across, so that sixteen fill the first page.
    const Bitmap quarter{510, 510, std::vector<uint32_t>(510 * 510, 0xFF0000FFu)};
    const Bitmap small{30, 30, std::vector<uint32_t>(30 * 30, 0xFF00FF00u)};
    std::vector<TextureRegion> regions;
    for (int i = 0; i < 16; ++i) regions.push_back(pages.Add(quarter));
    EXPECT_EQ(pages.pixel_count(), size_t{2048} * 2048);
    regions.push_back(pages.Add(quarter));
    EXPECT_EQ(pages.pixel_count(), size_t{2048} * 2048 + 512 * 512) << "an overflow gets a small page";
    regions.push_back(pages.Add(small));
    EXPECT_EQ(pages.pixel_count(), size_t{2048} * 2048 + 512 * 512 + 1024 * 1024)
        << "then one twice as large";
    EXPECT_NE(regions[16].texture, regions[0].texture);
    EXPECT_NE(regions[17].texture, regions[16].texture);
    // Two fit beside the small one; the third needs a page of its own.
    for (int i = 0; i < 3; ++i) regions.push_back(pages.Add(quarter));
    EXPECT_EQ(pages.pixel_count(), size_t{2048} * 2048 + 512 * 512 + 2 * 1024 * 1024) << "and no larger";
    EXPECT_EQ(regions[19].texture, regions[17].texture);
    EXPECT_NE(regions[20].texture, regions[17].texture);
    // The whole overflow page is the picture, within its gutter.
    EXPECT_EQ(regions[16].uv.min, Vec2(1, 511) / 512.0f);
    EXPECT_EQ(regions[16].uv.max, Vec2(511, 1) / 512.0f);
}

TEST_F(InterfaceRendererTest, PanelsClipSoftenAndFadeWhatIsBelowThem) {
    BuildOnBlack(R"(
        {"Panel": {"size": 400, "center": [100, 0]}, "children": [
            {"Panel": {"size": [400, 100], "depth": 3}, "Solid": {"color": "#FF0000", "size": 900}}]},
        {"position": [-600, 0], "Panel": {"alpha": 0.5, "size": 400, "softness": [0, 100]}, "children": [
            {"Widget": {"alpha": 0.5}, "children": [{"Solid": {"size": 900}}]}]})");
    EXPECT_EQ(Extent(kRed), (ui::Rect{{-100, -50}, {200, 50}}));
    EXPECT_NEAR(At({-600, 0}).r, 64, 1);
    EXPECT_NEAR(At({-600, 150}).r, 32, 2);
    EXPECT_EQ(At({-600, 210}), kBlack);
}

TEST_F(InterfaceRendererTest, TextFillsItsMeasuredBoxInsideItsOutline) {
    ui::Label& label = BuildOnBlack(R"({"name": "text", "Label": {"font_size": 200, "color": "#00FF00",
        "effect": "outline", "effect_color": "#FF0000", "effect_size": 20}})")
                           .Get<ui::Label>("text");
    for (const char* text : {"HAH", "雪球"}) {
        label.SetText(text);
        const ui::Rect ink = Extent(kGreen);
        EXPECT_THAT(ink.size().x / label.size().x, AllOf(Ge(0.85), Le(1))) << text;
        EXPECT_LT(glm::length(ink.center()), 12) << text;
        EXPECT_NEAR(Extent(kRed).size().x - ink.size().x, 40, 4) << text;
    }
    EXPECT_EQ(label.MeasureWidth("雪球"), label.MeasureWidth("（）")) << "both come from the East Asian font";
}

TEST_F(InterfaceRendererTest, TheGalleryOfStylesDrawsWithoutComplaint) {
    const test::LogCapture log;
    std::vector<std::string> roots = Assets::roots();
    roots.push_back(test::FixturePath("engine/ui/fixtures"));
    Assets::SetRoots(roots);
    Object& gallery = Templates::Instantiate("gallery");
    gallery.Get<ui::Label>("hud").SetText("\xff\x01\U0010FFFF\u200B[#1][");
    Step();
    EXPECT_EQ(At(gallery.Child("dialog/yes").position() + Vec3(100, 0, 0)), (Pixel{0xFF, 0xC8, 0x3D, 255}));
    EXPECT_EQ(log.text(), "");
}

}  // namespace
}  // namespace engine::desktop
