/*
 * Builds small interface scenes, draws them into an off-screen window and checks the pixels that
 * come out. The fixture gives a black backdrop and two ways to look at a captured frame: one
 * point, or the box round a colour. Other tests go below the widgets to the shared texture pages,
 * the picture cache and the search for one-coloured slices, reading textures back from the
 * graphics library. There a picture is added first, then uploaded, and only then read. Expected
 * numbers rest on two interface units to a pixel, with the origin in the middle and y upwards.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/core/render_target.h"
#include "engine/core/scene_changes.h"
#include "engine/core/world.h"
#include "engine/desktop/flat_parts.h"
#include "engine/desktop/frame_composer.h"
#include "engine/desktop/picture_cache.h"
#include "engine/desktop/platform.h"
#include "engine/desktop/quad_batch.h"
#include "engine/desktop/texture_pages.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/picture_room.h"
#include "engine/ui/solid.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/tween.h"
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
    // The backdrop is 2000 units square and so covers the whole 1920 by 1080 units of the window.
    // It comes first among the children, so the widgets of a test are drawn over it and what they
    // leave clear reads as exactly kBlack.
    Object& BuildOnBlack(const std::string& children) {
        return Build(R"({"Solid": {"color": "black", "size": 2000}}, )" + children);
    }

    // Captures a whole frame for one pixel, so a loop over many points should take one capture and
    // read that instead. The screen position is cut down to whole pixels.
    Pixel At(Vec2 point) {
        const glm::ivec2 pixel(ui::Root::InterfaceToScreen(point));
        return platform_.Capture().at(pixel.x, pixel.y);
    }

    /// The box round every pixel of that colour, in interface space.
    ui::Rect Extent(Pixel color) {
        // One capture serves the whole scan. Pixels must equal the colour exactly, so smoothed
        // edges and blended pixels do not widen the box.
        const Image shot = platform_.Capture();
        // Starts inside out, so that the first pixel found sets the box by itself. If the colour
        // is nowhere, the box stays infinite and equals no box that a test expects.
        ui::Rect found{Vec2(INFINITY), Vec2(-INFINITY)};
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                // A pixel reaches from x to x + 1, so the far corner is one past the last match. A
                // square of 20 pixels thus measures 40 units and not 38.
                if (shot.at(x, y) == color) found = found.Union({{x, y}, {x + 1, y + 1}});
            }
        }
        return {ui::Root::ScreenToInterface(found.min), ui::Root::ScreenToInterface(found.max)};
    }

    // Half the 1920 by 1080 interface units each way, so boxes at even coordinates end on whole
    // pixels and can be compared exactly. As a member it is built after the base fixture and
    // destroyed before it.
    Platform platform_{{.width = 960, .height = 540, .off_screen = true}};
};

TEST_F(InterfaceRendererTest, PicturesAreUprightAndSlicesKeepTheirBorders) {
    assets_.Write("ui/atlas/flags/band.svg", R"(<svg width="40" height="40" data-border="0 16 0 0">
        <rect width="40" height="40" fill="#0F0"/><rect width="40" height="10" fill="#F00"/></svg>)");
    Object& screen = BuildOnBlack(R"({"name": "flag", "Sprite": {"sprite": "flags/band", "size": 400}},
                                     {"name": "photo", "position": [600, 0], "Texture": {"size": 200}})");
    // The 10 red rows lie within the top border of 16, which keeps its height while the rest
    // stretches: 10 units from 190 to 200. Stretched with the picture, tenfold, they would reach
    // down to 100.
    EXPECT_EQ(Extent(kRed), (ui::Rect{{-200, 190}, {200, 200}}));

    // One texel wide and two high. Row 0 of an image is its bottom row, so the red texel must show
    // at the negative y.
    Image photo(1, 2, kGreen);
    photo.at(0, 0) = kRed;
    screen.Get<ui::Texture>("photo").SetImage(photo);
    // The texel centres lie 50 units from the middle of the 200 unit square. At 90 units smoothing
    // has nothing to mix in, so the colour is pure.
    EXPECT_EQ(At({600, -90}), kRed);
    EXPECT_EQ(At({600, 90}), kGreen);
}

TEST_F(InterfaceRendererTest,
       ASpriteShownLargerIsDrawnFromTheSizeAtHandUntilItsOwnIsReadyAndExactlyInACapture) {
    assets_.Write("ui/atlas/flags/halves.svg", R"(<svg width="40" height="40">
        <rect width="40" height="40" fill="#0F0"/><rect width="40" height="20" fill="#F00"/></svg>)");
    ui::Sprite& flag = BuildOnBlack(R"({"name": "flag", "Sprite": {"sprite": "flags/halves", "size": 20}})")
                           .Get<ui::Sprite>("flag");
    // This look also draws the sprite at 20 units, which is 10 pixels, and so leaves a small
    // picture at hand for the enlarged frame below.
    EXPECT_EQ(At({0, 5}), kRed);
    // Pixels along the middle that are neither colour: where the edge between them is smoothed.
    const auto smoothed = [](const Image& shot) {
        // Looks down the middle column alone, which crosses the edge between the halves once. Its
        // length in mixed pixels tells how far the picture was enlarged.
        int count = 0;
        for (int y = 0; y < shot.height; ++y) {
            const Pixel pixel = shot.at(shot.width / 2, y);
            count += pixel != kRed && pixel != kGreen && pixel != kBlack;
        }
        return count;
    };
    flag.SetSize({800, 800});
    // A plain draw does not wait for the new size. The 10 pixel picture is spread over 400, so one
    // texel covers about 40 pixels and the edge blurs over far more than 8.
    platform_.Draw();
    const int from_small = smoothed(FrameComposer::ReadBack());
    EXPECT_GT(from_small, 8) << "the small picture, enlarged";
    // A capture, unlike a draw, waits for the picture in its own size, where the edge is at most a
    // pixel or two wide.
    const Image exact = platform_.Capture();
    EXPECT_LE(smoothed(exact), 2);
    // Row 0 of a capture is the bottom, so 20 rows past the middle is above it, in the red half.
    EXPECT_EQ(exact.at(exact.width / 2, exact.height / 2 + 20), kRed);
    platform_.Draw();
    EXPECT_LE(smoothed(FrameComposer::ReadBack()), 2) << "and drawn from its own size from then on";
}

/// Each frame below is drawn over the last, as the game draws them, and must show what the same widgets
/// painted anew would show.
TEST_F(InterfaceRendererTest, AWidgetThatKeepsWhatItPaintedShowsEveryChangeToItOrAboveIt) {
    assets_.Write("ui/atlas/flags/halves.svg", R"(<svg width="40" height="40">
        <rect width="40" height="40" fill="#0F0"/><rect width="40" height="20" fill="#F00"/></svg>)");
    assets_.Write("ui/atlas/flags/plain.svg", R"(<svg width="40" height="40">
        <rect width="40" height="40" fill="#00F"/></svg>)");
    // One change to the scene. It gets the canvas too, because the last case alters the picture
    // behind a widget without touching the widget.
    struct Case {
        const char* change;
        std::function<void(Object& screen, RenderTarget& canvas)> make;
    };
    const auto get = [](Object& screen, std::string_view path) -> Object& { return screen.Child(path); };
    const Case cases[] = {
        {"a colour",
         [&](Object& s, RenderTarget& /*canvas*/) {
             s.Get<ui::Sprite>("group/flag").SetColor(Color::Rgb(0x808080));
         }},
        {"a property, as an animation sets it",
         [&](Object& s, RenderTarget& /*canvas*/) {
             // Half the amount shows only because the flag is built with a fill from the left.
             s.Get<ui::Sprite>("group/flag").SetProperty("amount", Vec4(0.5f));
         }},
        {"a sprite",
         [&](Object& s, RenderTarget& /*canvas*/) {
             s.Get<ui::Sprite>("group/flag").SetSprite("flags", "plain");
         }},
        {"a size",
         [&](Object& s, RenderTarget& /*canvas*/) {
             s.Get<ui::Sprite>("group/flag").SetSize({100, 60});
         }},
        {"a text",
         [&](Object& s, RenderTarget& /*canvas*/) { s.Get<ui::Label>("group/text").SetText("HOHO"); }},
        {"a style set from outside",
         [&](Object& s, RenderTarget& /*canvas*/) {
             auto& label = s.Get<ui::Label>("group/text");
             // Written straight into the fields, with no setter called that could tell the
             // renderer of a change, so it has to notice the new values by itself.
             label.effect = ui::Label::Effect::kOutline;
             label.effect_color = Color::Rgb(0xFF0000);
         }},
        {"a parent moved",
         [&](Object& s, RenderTarget& /*canvas*/) {
             get(s, "group").SetLocalPosition({-150, 40, 0});
         }},
        {"a parent turned",
         [&](Object& s, RenderTarget& /*canvas*/) {
             get(s, "group").SetLocalEulerAngles({0, 0, 30});
         }},
        {"a parent faded", [&](Object& s, RenderTarget& /*canvas*/) { ui::SetAlpha(get(s, "group"), 0.4f); }},
        {"a clip moved",
         [&](Object& s, RenderTarget& /*canvas*/) {
             // The red bar inside is 400 wide and the window 200. Moved by 60, the clip still lies
             // wholly over the bar, so the red area moves and keeps its size.
             s.Get<ui::Panel>("window").SetClipOffset({-60, 0});
         }},
        {"a widget added",
         [&](Object& s, RenderTarget& /*canvas*/) {
             // Added under the group and not at the top, so the new widget must also take up its
             // parent's place at once.
             Object& added = Object::Create("added", get(s, "group"));
             added.AddComponent<ui::Solid>().SetSize({50, 50});
         }},
        {"a widget removed", [&](Object& s, RenderTarget& /*canvas*/) { get(s, "group/text").DestroyNow(); }},
        {"a widget hidden",
         [&](Object& s, RenderTarget& /*canvas*/) { get(s, "group/flag").SetActive(false); }},
        {"widgets reordered",
         [&](Object& s, RenderTarget& /*canvas*/) { get(s, "group/cover").SetSiblingIndex(0); }},
        {"a tween",
         [&](Object& s, RenderTarget& /*canvas*/) {
             auto& tween = get(s, "group").AddComponent<ui::TweenScale>();
             tween.to = Vec3(1.5f);
             // The scale changes over time, so the world has to run on before there is anything to
             // see.
             Step(3);
         }},
        {"a picture drawn into in place",
         [&](Object& /*s*/, RenderTarget& canvas) {
             // The widget keeps the same picture and is told nothing. What changes is the content
             // of that picture.
             canvas.Draw({0, 0, 2, 2}, Image(1, 1, kGreen));
         }},
    };
    for (const Case& test_case : cases) {
        SCOPED_TRACE(test_case.change);
        // Built anew for each case, so that changes do not add up. The parts overlap on purpose:
        // within the group the yellow cover spans 30 to 90 across and the flag -80 to 80, so
        // putting the cover first hides part of it.
        Object& screen = BuildOnBlack(R"(
            {"name": "group", "position": [-300, 0], "children": [
                {"name": "flag", "Sprite": {"sprite": "flags/halves", "size": 160, "fill": "left"}},
                {"name": "text", "position": [0, 150], "Label": {"text": "HAHA", "font_size": 80}},
                {"name": "cover", "position": [60, 0], "Solid": {"color": "#FFFF00", "size": 60}}]},
            {"name": "window", "position": [300, 0], "Panel": {"size": [200, 100]}, "children": [
                {"Solid": {"color": "#FF0000", "size": [400, 60]}}]},
            {"name": "photo", "position": [600, 300], "Texture": {"size": 100}})");
        RenderTarget canvas(2, 2, "canvas");
        canvas.Draw({0, 0, 2, 2}, Image(1, 1, kRed));
        screen.Get<ui::Texture>("photo").SetImage(canvas.shown());
        // Several frames, so that the widgets have been painted and are being shown from what was
        // kept when the change comes.
        for (int frame = 0; frame < 3; ++frame) platform_.Draw();
        const Image before = FrameComposer::ReadBack();
        test_case.make(screen, canvas);
        platform_.Draw();
        // Read before the capture below, which draws a frame of its own over this one.
        const Image kept = FrameComposer::ReadBack();
        // The switch is static and outlives this scene, so it must be turned on again before the
        // next case, or that case would compare two frames painted anew.
        InterfaceRenderer::KeepPainted(false);
        const Image painted = platform_.Capture();
        InterfaceRenderer::KeepPainted(true);
        // Guards the check after it: a change that alters no pixel would pass that one even if the
        // renderer had missed it.
        EXPECT_TRUE(kept.pixels != before.pixels) << "the change shows";
        EXPECT_TRUE(kept.pixels == painted.pixels);
        // Destroyed while the canvas still lives, since the photo shows the canvas's picture, and
        // so that the next case does not draw this scene as well.
        screen.DestroyNow();
    }
}

TEST_F(InterfaceRendererTest, APictureDrawnIntoIsUploadedAgainOnlyWhenItChanged) {
    Object& screen = BuildOnBlack(R"({"name": "canvas", "Texture": {"size": 200}})");
    RenderTarget target(2, 2, "canvas");
    target.Draw({0, 0, 2, 2}, Image(1, 1, kRed));
    screen.Get<ui::Texture>("canvas").SetImage(target.shown());
    EXPECT_EQ(At({0, 0}), kRed);
    // SetImage is not called again: the texture on screen has to follow the drawing into the
    // picture it already holds.
    target.Draw({0, 0, 2, 2}, Image(1, 1, kGreen));
    EXPECT_EQ(At({0, 0}), kGreen);
    // A write that nobody announces is not seen: the upload follows the revision alone.
    const_cast<Image&>(target.image()).pixels.assign(4, kRed);
    EXPECT_EQ(At({0, 0}), kGreen);
}

/// The pixels of a texture of that size, row 0 first.
std::vector<uint32_t> Read(GLuint texture, glm::ivec2 size) {
    const gl::Handle<glGenFramebuffers, glDeleteFramebuffers> framebuffer;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.id());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint32_t> pixels(static_cast<size_t>(size.x) * size.y);
    // Four bytes a texel land in one uint32_t, so rows need no padding. On a little-endian machine
    // red is the lowest byte and alpha the highest: opaque red reads as 0xFF0000FF.
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
}

/// The picture that a region of a texture of that size shows, its top row first.
Bitmap Shown(const TextureRegion& region, glm::ivec2 size) {
    // A region's uv runs from the picture's bottom left to its top right, while page rows count
    // from the top of the picture. Its min.y is therefore the larger, and the corners are sorted
    // before use: uv (1, 31) to (31, 1) in texels gives rows 1 to 30.
    const std::vector<uint32_t> page = Read(region.texture, size);
    // Rounded, because a texel position divided by the page size and multiplied again may come out
    // just under the whole number, and cutting it off would shift the picture by one.
    const glm::ivec2 low(glm::round(glm::min(region.uv.min, region.uv.max) * Vec2(size)));
    const glm::ivec2 high(glm::round(glm::max(region.uv.min, region.uv.max) * Vec2(size)));
    Bitmap shown{high.x - low.x, high.y - low.y, {}};
    for (int y = low.y; y < high.y; ++y) {
        for (int x = low.x; x < high.x; ++x)
            shown.pixels.push_back(page[static_cast<size_t>(y) * size.x + x]);
    }
    return shown;
}

/// A red picture with a green top row, so that one upside down or cut short shows.
Bitmap Marked(int side) {
    Bitmap bitmap{side, side, std::vector<uint32_t>(static_cast<size_t>(side) * side, 0xFF0000FFu)};
    // The first row in memory is the top one.
    std::fill_n(bitmap.pixels.begin(), side, 0xFF00FF00u);
    return bitmap;
}

TEST_F(InterfaceRendererTest, SharedPagesGrowAsTheyFillAndThenOverflowOntoSmallerOnes) {
    TexturePages pages;
    constexpr size_t kSide = 2048;
    // 128 rows, the step in which a shared page grows.
    constexpr size_t kBand = kSide / 16;
    // With its gutter a quarter of a page across, so that sixteen fill the first page.
    const Bitmap quarter = Marked(510);
    const Bitmap small = Marked(30);
    // Takes 32 by 32 texels with its gutter of one texel on each side.
    const TextureRegion first = pages.Add(small);
    EXPECT_EQ(pages.pixel_count(), kSide * kBand) << "a new page starts as a band of rows";
    // 102 texels high with its gutter, so it still fits the first band of 128 rows.
    pages.Add(Marked(100));
    EXPECT_EQ(pages.pixel_count(), kSide * kBand) << "beside the first picture";
    EXPECT_FALSE(pages.grown());

    // 512 rows with its gutter, exactly four bands. The page becomes a new, taller texture, and
    // regions handed out earlier still name the old one.
    const TextureRegion grown = pages.Add(quarter);
    EXPECT_EQ(pages.pixel_count(), kSide * 4 * kBand) << "grows by whole bands to the rows it needs";
    ASSERT_TRUE(pages.grown());
    EXPECT_NE(grown.texture, first.texture);
    pages.Upload();
    // Handed out before the page grew, the region still shows its picture, and so does the one it follows.
    EXPECT_EQ(Shown(first, glm::ivec2(kSide, kBand)).pixels, small.pixels);
    // A copy, so that the region as first handed out stays as it was for comparison.
    TextureRegion followed = first;
    pages.Follow(followed);
    EXPECT_EQ(followed.texture, grown.texture);
    // The picture keeps its texels, 1 to 31, but the page is now 512 rows high and not 128, so the
    // same row is a quarter of the former v. That is why a region has to be followed and cannot
    // just swap its texture.
    EXPECT_EQ(followed.uv.min, Vec2(1, 31) / Vec2(kSide, 4 * kBand)) << "where a picture added now would lie";
    EXPECT_EQ(followed.uv.max, Vec2(31, 1) / Vec2(kSide, 4 * kBand));
    EXPECT_EQ(Shown(followed, glm::ivec2(kSide, 4 * kBand)).pixels, small.pixels);
    EXPECT_EQ(Shown(grown, glm::ivec2(kSide, 4 * kBand)).pixels, quarter.pixels);
    // Comes after the regions have followed, as it ends the growth that they follow.
    pages.Settle();
    EXPECT_FALSE(pages.grown());

    pages.Clear();
    std::vector<TextureRegion> regions;
    // Each takes 512 by 512 texels, so four rows of four cover the 2048 by 2048 page without a
    // gap.
    for (int i = 0; i < 16; ++i) regions.push_back(pages.Add(quarter));
    EXPECT_EQ(pages.pixel_count(), kSide * kSide) << "and fills to its side, no further";
    regions.push_back(pages.Add(quarter));
    EXPECT_EQ(pages.pixel_count(), kSide * kSide + 512 * 512) << "an overflow gets a small page";
    // The first page and the 512 page are both full, so even 32 by 32 texels need another page. It
    // is 1024 wide and starts with a band of 64 rows.
    regions.push_back(pages.Add(small));
    EXPECT_EQ(pages.pixel_count(), kSide * kSide + 512 * 512 + 1024 * 64) << "then one twice as wide";
    // The 1024 page grows to its full side and holds three of these beside the small picture, as
    // regions 18 to 20. Region 21 opens one more page, again 1024 wide, with the 512 rows it
    // needs.
    for (int i = 0; i < 4; ++i) regions.push_back(pages.Add(quarter));
    EXPECT_EQ(pages.pixel_count(), kSide * kSide + 512 * 512 + 1024 * 1024 + 1024 * 512) << "and no larger";
    EXPECT_NE(regions[16].texture, regions[0].texture);
    EXPECT_NE(regions[17].texture, regions[16].texture);
    // Three fit round the small one; the fourth needs a page of its own.
    EXPECT_NE(regions[21].texture, regions[20].texture);
    // The whole overflow page is the picture, within its gutter.
    EXPECT_EQ(regions[16].uv.min, Vec2(1, 511) / 512.0f);
    EXPECT_EQ(regions[16].uv.max, Vec2(511, 1) / 512.0f);
    // The first picture followed its page through every band it grew by.
    pages.Upload();
    for (TextureRegion& region : regions) pages.Follow(region);
    pages.Settle();
    // The first and the last picture on the large page, which has reached its full side by now.
    for (const size_t i : {0, 15})
        EXPECT_EQ(Shown(regions[i], glm::ivec2(kSide)).pixels, quarter.pixels) << i;
}

TEST_F(InterfaceRendererTest, RoomReservedOnASharedPageIsMadeAtOnceInWholeBandsAndNoFurtherThanItsSide) {
    TexturePages pages;
    constexpr size_t kSide = 2048;
    constexpr size_t kBand = kSide / 16;
    // One texel short of five bands, so rounding down would give four. The room comes out as 5 *
    // 128 = 640 rows.
    pages.Reserve(kSide * 5 * kBand - 1);
    EXPECT_EQ(pages.pixel_count(), kSide * 5 * kBand) << "a new page with its rows at once";
    const TextureRegion first = pages.Add(Marked(30));
    // 512 rows with its gutter, within the 640 reserved, and beside the 32 texels of the first
    // picture.
    pages.Add(Marked(510));
    EXPECT_FALSE(pages.grown()) << "pictures within the room grow nothing";
    pages.Reserve(kSide * kBand);
    EXPECT_FALSE(pages.grown()) << "less than the page has changes nothing";

    // Asks for three full pages and gets one: a reservation stops at the page's side.
    pages.Reserve(kSide * kSide * 3);
    EXPECT_EQ(pages.pixel_count(), kSide * kSide) << "a page grown to its side, and no page more";
    ASSERT_TRUE(pages.grown());
    pages.Upload();
    TextureRegion followed = first;
    pages.Follow(followed);
    EXPECT_EQ(Shown(followed, glm::ivec2(kSide)).pixels, Marked(30).pixels) << "its pictures where they were";
    pages.Settle();

    pages.Clear();
    // With its gutter, 602 pixels square.
    pages.Add(Marked(600));
    // The large picture has a page of exactly its own size, which offers no room to others. The
    // reservation therefore opens a shared page of one band: 602 * 602 + 2048 * 128 texels.
    pages.Reserve(kSide * kBand);
    EXPECT_EQ(pages.pixel_count(), 602 * 602 + kSide * kBand)
        << "on a shared page, past a large picture's own";
}

TEST_F(InterfaceRendererTest, ASceneHasTheRoomItAskedForFromItsFirstFrameAndTheNextStartsAfresh) {
    assets_.Write("ui/atlas/flags/green.svg",
                  R"(<svg width="40" height="40"><rect width="40" height="40" fill="#0F0"/></svg>)");
    Object& screen = BuildOnBlack(R"({"name": "large", "Sprite": {"sprite": "flags/green", "size": 400}})");
    // Hidden for the first frame, so the room measured there comes from the reservation and not
    // from this picture.
    screen.Child("large").SetActive(false);
    // Two screens of 960 x 540 pixels are 506.25 rows of the page, which grows by 128 at a time.
    ui::PictureRoom::Reserve(2);
    Step();
    EXPECT_EQ(At({0, 0}), kBlack);
    // 506.25 rows rounded up to four bands of 128.
    const long room = 2048L * 512;
    EXPECT_EQ(platform_.statistics().picture_texels, room);
    screen.Child("large").SetActive(true);
    Step();
    EXPECT_EQ(At({0, 0}), kGreen);
    // The sprite is 200 pixels high, 202 with its gutter, and finds its place in the 512 rows.
    EXPECT_EQ(platform_.statistics().picture_texels, room) << "a picture that fits grows nothing";

    // Raising the count marks a change of scene, and the next frame starts the pages afresh. No
    // room is reserved this time, so the page has just the bands its pictures need.
    ++World::Current().Service<SceneChanges>().count;
    Step();
    EXPECT_EQ(At({0, 0}), kGreen);
    EXPECT_LT(platform_.statistics().picture_texels, room) << "the next scene's page starts as a band";
}

/// The colour in the middle of the picture that a region of a fresh page shows.
uint32_t MiddleOf(const TextureRegion& region) {
    const Bitmap shown = Shown(region, {2048, 128});
    return shown.pixels.at(static_cast<size_t>(shown.height / 2) * shown.width + shown.width / 2);
}

TEST_F(InterfaceRendererTest, APreparedSpriteIsDrawnAtOnceAndTakesItsPlaceWhenFirstShownInItsScene) {
    constexpr uint32_t kGreenTexel = 0xFF00FF00u;
    constexpr uint32_t kRedTexel = 0xFF0000FFu;
    const auto square = [](const char* fill) {
        return fmt::format(R"(<svg width="40" height="40"><rect width="40" height="40" fill="{}"/></svg>)",
                           fill);
    };
    Typeface typeface;
    PictureCache pictures(typeface);
    ui::SpriteArt art{"flags/square", square("#0F0"), {40, 40}};
    // Given to each Trim below, so that none of them sees a change of scale.
    const float pixels_per_unit = ui::Root::pixels_per_unit();
    // What is drawn once prepared is the picture as it was then.
    const auto prepare_green_then_turn_red = [&] {
        // The colour tells where a picture came from: green was drawn during preparation, red when
        // it was first asked for.
        art.svg = square("#0F0");
        pictures.PrepareSprite(art, 1);
        art.svg = square("#F00");
    };
    const auto shown = [&] {
        const TextureRegion region = pictures.Sprite(art, 1);
        // Needed before reading back: until then the picture is not in the texture.
        pictures.UploadDrawn();
        return MiddleOf(region);
    };

    pictures.Trim(pixels_per_unit, true);
    prepare_green_then_turn_red();
    EXPECT_EQ(pictures.texels(), 0u) << "on no page before it shows";
    EXPECT_EQ(shown(), kGreenTexel);

    // Prepared as a scene loads, before its first frame starts the pages afresh.
    ++World::Current().Service<SceneChanges>().count;
    // Prepared after the count went up, so the picture belongs to the new scene and must survive
    // the Trim that clears the pages.
    prepare_green_then_turn_red();
    pictures.Trim(pixels_per_unit, true);
    EXPECT_EQ(shown(), kGreenTexel);

    // The same steps with the count raised after the preparation. The prepared picture now belongs
    // to the scene before, so green here would mean that it was carried over.
    prepare_green_then_turn_red();
    ++World::Current().Service<SceneChanges>().count;
    pictures.Trim(pixels_per_unit, true);
    EXPECT_EQ(shown(), kRedTexel) << "prepared for the scene before, and drawn again";
}

TEST_F(InterfaceRendererTest, APagesHoldsOnlyWhatIsInsideAPicturesClearMarginsAndNothingOfAClearPicture) {
    TexturePages pages;
    // A picture without ink gets texture 0 and takes no room.
    EXPECT_EQ(pages.Add(Bitmap::Blank(60, 60)).texture, 0u);
    EXPECT_EQ(pages.pixel_count(), 0u);
    // Ink over columns 12-21 and rows 5-10 from the top of 40 x 30.
    Bitmap dot = Bitmap::Blank(40, 30);
    // Cut from a marked picture, so that its green top row would give away a flipped or shifted
    // copy.
    Bitmap ink = Marked(12);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) dot.pixels[(5 + y) * 40 + 12 + x] = ink.pixels[y * 12 + x];
    }
    const TextureRegion region = pages.Add(dot);
    // In fractions of the whole picture, with y upwards. One texel is added round the ink: columns
    // 11 up to 23, and rows 4 up to 12 from the top, which are 30 - 12 = 18 to 30 - 4 = 26 from
    // the bottom.
    EXPECT_EQ(region.kept, (ui::Rect{{11 / 40.0f, 18 / 30.0f}, {23 / 40.0f, 26 / 30.0f}}));
    // Placed beside the kept part and its gutter.
    const TextureRegion next = pages.Add(Marked(10));
    const glm::ivec2 size(2048, 128);
    // The kept part is 12 wide, its gutter adds 2, and the next picture's own gutter 1: 12 + 2 + 1
    // = 15. Had the whole 40 columns been stored, it would be 43.
    EXPECT_EQ(next.uv.min.x, 15.0f / float(size.x));
    pages.Upload();
    // The kept part lies where the whole picture's place puts it, a clear texel round its ink.
    const TextureRegion kept{region.texture, {region.uv.At(region.kept.min), region.uv.At(region.kept.max)}};
    const Bitmap shown = Shown(kept, size);
    // Checked first, because the loop below indexes by these sizes.
    ASSERT_EQ(glm::ivec2(shown.width, shown.height), glm::ivec2(12, 8));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) EXPECT_EQ(shown.pixels[y * 12 + x], dot.pixels[(4 + y) * 40 + 11 + x]);
    }
    EXPECT_EQ(region.bands, nullptr) << "too low to be worth bands";

    // An L of 64 by 64: a bar 8 wide up the left side, a foot 8 high along the bottom.
    Bitmap ell = Bitmap::Blank(64, 64);
    for (int y = 0; y < 64; ++y) {
        // Rows 0 to 55 hold the bar alone, rows 56 to 63 the foot across the full width.
        for (int x = 0; x < (y < 56 ? 8 : 64); ++x) ell.pixels[y * 64 + x] = 0xFF0000FFu;
    }
    const TextureRegion banded = pages.Add(ell);
    ASSERT_NE(banded.bands, nullptr);
    ASSERT_EQ(banded.bands->size(), 4u) << "of 16 rows each";
    // Bands run from the top down. The first covers rows 0 to 15, which is 48/64 to 1 with y
    // upwards, and is 8 texels of bar and one clear one wide.
    EXPECT_EQ(banded.bands->front(), (ui::Rect{{0, 48 / 64.0f}, {9 / 64.0f, 1}}))
        << "the bar, and a texel beside it";
    // The last band holds rows 48 to 63. The foot starts at row 56, so the whole band is as wide
    // as the foot.
    EXPECT_EQ(banded.bands->back(), (ui::Rect{{0, 0}, {1, 16 / 64.0f}})) << "the foot, and the row above it";
}

TEST_F(InterfaceRendererTest, APicturesClearMarginsShowNothingOfTheirNeighboursOnThePage) {
    // Clear round a red square, in the middle of a green page of pictures.
    assets_.Write(
        "ui/atlas/flags/dot.svg",
        R"(<svg width="40" height="40"><rect x="10" y="10" width="20" height="20" fill="#F00"/></svg>)");
    assets_.Write("ui/atlas/flags/green.svg",
                  R"(<svg width="40" height="40"><rect width="40" height="40" fill="#0F0"/></svg>)");
    BuildOnBlack(R"({"position": [-600, 0], "Sprite": {"sprite": "flags/green", "size": 40}},
        {"Sprite": {"sprite": "flags/dot", "size": 400}},
        {"position": [0, 300], "Sprite": {"sprite": "flags/green", "size": 60}},
        {"position": [500, 0], "Sprite": {"sprite": "flags/dot", "size": 400, "fill": "clockwise",
                                          "amount": 0.75}})");
    // The square is half the picture, so 200 units of 400. The first spans -100 to 100 and the
    // second 400 to 600, and three quarters of a clockwise fill still touch all four of its sides.
    EXPECT_EQ(Extent(kRed), (ui::Rect{{-100, -100}, {600, 100}}));
    // From the left edge of the sprite at -600 to the top right of the one at (0, 300). Green
    // leaking into a red sprite's margin would stretch this box.
    EXPECT_EQ(Extent(kGreen), (ui::Rect{{-620, -20}, {30, 330}}));
    // The fill's last quarter, and the margin round the square, are as black as the backdrop.
    EXPECT_EQ(At({450, 50}), kBlack);
    EXPECT_EQ(At({550, -50}), kRed);
    // Inside the 400 unit sprite but above its red square, where a neighbour on the page would
    // show through.
    EXPECT_EQ(At({0, 150}), kBlack);
}

TEST_F(InterfaceRendererTest, ALargePictureIsDrawnInBandsAsWideAsItsInkAndNoPixelTwice) {
    // An L: a bar up the left side and a foot along the bottom, half see-through.
    assets_.Write("ui/atlas/flags/ell.svg", R"(<svg width="80" height="80"><g fill="#F00" fill-opacity="0.5">
        <rect width="10" height="70"/><rect y="70" width="80" height="10"/></g></svg>)");
    assets_.Write("ui/atlas/flags/green.svg",
                  R"(<svg width="40" height="40"><rect width="40" height="40" fill="#0F0"/></svg>)");
    BuildOnBlack(R"({"position": [-800, 0], "Sprite": {"sprite": "flags/green", "size": 40}},
        {"position": [-320, 0], "Sprite": {"sprite": "flags/ell", "size": 640}},
        {"position": [500, 0], "Sprite": {"sprite": "flags/ell", "size": 640, "fill": "left", "amount": 0.5}})");
    // Red at half opacity once over black. Blended a second time it would be about 191, so a pixel
    // drawn twice does not match.
    const Pixel half{127, 0, 0, 255};
    EXPECT_EQ(Extent(kGreen), (ui::Rect{{-820, -20}, {-780, 20}})) << "nothing of a neighbour on the page";
    // The picture spans -640 to 0 across at 8 units to one of its own. The bar ends at -560 and
    // the foot at -240 in height, so this point is clear.
    EXPECT_EQ(At({-320, 0}), kBlack) << "beside the bar, above the foot";
    EXPECT_EQ(At({-600, 0}), half);
    EXPECT_EQ(At({-320, -280}), half);
    EXPECT_EQ(At({300, -280}), half);
    // The second picture spans 180 to 820, and half a fill from the left ends at 500.
    EXPECT_EQ(At({650, -280}), kBlack) << "the part that the fill leaves out";
    // Where bands meet, each pixel is blended once: the bar is 40 by 280 pixels, the foot 320 by 40.
    const Image shot = platform_.Capture();
    int halves = 0;
    for (int y = 0; y < shot.height; ++y) {
        // Only the left half of the window, where the first picture lies. The second starts right
        // of the middle and would add to the count.
        for (int x = 0; x < shot.width / 2; ++x) halves += shot.at(x, y) == half;
    }
    // 24000 pixels. A gap between bands or an overlap would both lower the count, as neither
    // leaves the colour at exactly half.
    EXPECT_EQ(halves, 40 * 280 + 320 * 40);
}

TEST_F(InterfaceRendererTest, SpritesDrawnBeforeTheirPageGrewAreDrawnFromTheGrownPage) {
    assets_.Write("ui/atlas/flags/red.svg",
                  R"(<svg width="40" height="40"><rect width="40" height="40" fill="#F00"/></svg>)");
    assets_.Write("ui/atlas/flags/green.svg",
                  R"(<svg width="40" height="40"><rect width="40" height="40" fill="#0F0"/></svg>)");
    Object& screen = BuildOnBlack(R"({"name": "small", "Sprite": {"sprite": "flags/red", "size": 40}},
        {"name": "large", "position": [600, 0], "Sprite": {"sprite": "flags/green", "size": 400}})");
    // Kept out of the first frame, so that the small sprite gets its place while the page is still
    // low.
    screen.Child("large").SetActive(false);
    Step();
    EXPECT_EQ(Extent(kRed), (ui::Rect{{-20, -20}, {20, 20}}));
    // Over three hundred pixels high: more than the page's first rows.
    screen.Child("large").SetActive(true);
    Step();
    // Moved, so that it is drawn again.
    screen.Child("small").SetPosition({0, 100, 0});
    Step();
    // The red sprite got its place before the growth. Drawn with that old place on the taller
    // page, it would show other texels and not a clean red square.
    EXPECT_EQ(Extent(kRed), (ui::Rect{{-20, 80}, {20, 120}}));
    EXPECT_EQ(At({0, 100}), kRed);
    EXPECT_EQ(At({600, 0}), kGreen);
}

TEST_F(InterfaceRendererTest, TheOneColouredSlicesOfAPictureAreFoundWithinTheTexelsThatSmoothingReads) {
    // Blue, but for a red texel at (x, y) from the top left, or none.
    const auto picture = [](int x, int y) {
        // Opaque blue as stored, with red in the lowest byte.
        Bitmap bitmap{40, 40, std::vector<uint32_t>(40 * 40, 0xFFFF0000u)};
        if (x >= 0) bitmap.pixels[static_cast<size_t>(y) * 40 + x] = 0xFF0000FFu;
        return bitmap;
    };
    // Gives the one-coloured slices as bits, counted from the bottom left: bit 0 is that corner,
    // bit 4 the middle and bit 8 the top right.
    const auto flat = [](const Bitmap& bitmap) {
        int cells = 0;
        for (const FlatPart& part : FlatSlices(bitmap, {40, 40}, {10, 10, 10, 10})) {
            // With borders of 10 in 40 the slices start at 0, 0.25 and 0.75. Times 3 plus a half
            // gives 0.5, 1.25 and 2.75, which cut down to cells 0, 1 and 2.
            const Vec2 cell = glm::floor(part.uv.min * 3.0f + 0.5f);
            cells |= 1 << static_cast<int>(cell.x + 3 * cell.y);
            EXPECT_EQ(part.texel, 0xFFFF0000u);
        }
        return cells;
    };
    constexpr int kAll = 0b111'111'111;
    constexpr int kMiddle = 1 << 4;
    EXPECT_EQ(flat(picture(-1, 0)), kAll);
    // The red texel lies well inside the middle slice, so the eight round it stay one-coloured.
    EXPECT_EQ(flat(picture(20, 20)), kAll & ~kMiddle);
    // Just outside the middle slice, texels that smoothing reads for its edge, or may as it rounds.
    EXPECT_EQ(flat(picture(9, 20)) & kMiddle, 0) << "the one beside it";
    // The middle slice covers columns 10 to 29. Column 31 still counts against it and column 32 no
    // longer does.
    EXPECT_EQ(flat(picture(31, 20)) & kMiddle, 0) << "the second one beside it";
    EXPECT_EQ(flat(picture(32, 20)) & kMiddle, kMiddle) << "one that it never reads";
    // The bottom left corner holds the red texel at (0, 39); the bottom middle slice reads no further.
    EXPECT_EQ(flat(picture(0, 39)), kAll & ~1);

    const std::vector<FlatPart> parts = FlatSlices(picture(-1, 0), {40, 40}, {10, 10, 10, 10});
    // The middle slice spans 0.25 to 0.75 each way and so holds this box. The next one starts at
    // 0.2, in the slice to its left, and is refused although both slices have the same colour.
    EXPECT_NE(FlatPartHolding(parts, {{0.3f, 0.3f}, {0.7f, 0.7f}}), nullptr);
    EXPECT_EQ(FlatPartHolding(parts, {{0.2f, 0.3f}, {0.7f, 0.7f}}), nullptr) << "across two slices";
}

TEST_F(InterfaceRendererTest, OneColouredPartsOfPicturesDrawnInTheirPlainColourComeOutAsIfSampled) {
    // A panel whose frame and middle are one colour, round corners apart.
    assets_.Write("ui/atlas/flags/panel.svg", R"(<svg width="40" height="40" data-border="12">
        <rect width="40" height="40" rx="10" fill="#48C"/></svg>)");
    assets_.Write("ui/atlas/flags/dot.svg",
                  R"(<svg width="40" height="40"><circle cx="20" cy="20" r="20" fill="#F80"/></svg>)");
    // Drawn plain before all the rest, under its text; after the rest, over the text beneath it; and
    // between text beneath and text above, sampled where it is.
    Object& screen = BuildOnBlack(R"(
        {"position": [-500, 250], "Sprite": {"sprite": "flags/panel", "size": [600, 300], "color": "#FFD0A0"},
         "children": [{"Label": {"text": "HAH", "font_size": 120, "color": "#00FF00"}}]},
        {"position": [300, 250], "Label": {"text": "HAH", "font_size": 120, "color": "#FF0000"}},
        {"position": [300, 250], "Sprite": {"sprite": "flags/panel", "size": [600, 300], "alpha": 0.6}},
        {"position": [-500, -250], "Sprite": {"sprite": "flags/dot", "size": 200}},
        {"position": [-500, -250], "Sprite": {"sprite": "flags/panel", "size": [600, 300], "alpha": 0.5},
         "children": [{"Label": {"text": "HAH", "font_size": 120}}]},
        {"position": [300, -250], "Panel": {"size": 500, "softness": [60, 60]}, "children": [
            {"Sprite": {"sprite": "flags/panel", "size": [700, 300], "color": "#80FF80", "alpha": 0.8}}]},
        {"name": "changing", "position": [900, 500], "Texture": {"size": 10}})");
    // A picture sent again has every pixel drawn again.
    const auto frame = [&](bool plain) {
        // The switch is static and stays as the last call left it.
        QuadBatch::DrawPlainColors(plain);
        screen.Get<ui::Texture>("changing").SetImage(Image(1, 1, kBlack));
        Step();
        const Image shot = platform_.Capture();
        // Shows that the two frames really took different paths. Without it the comparison could
        // pass with both sampled.
        EXPECT_EQ(platform_.statistics().plain_pixels > 0, plain);
        return shot;
    };
    const Image sampled = frame(false);
    const Image plain = frame(true);
    QuadBatch::DrawPlainColors(true);
    int differ = 0;
    for (size_t i = 0; i < plain.pixels.size(); ++i) differ += plain.pixels[i] != sampled.pixels[i];
    // No tolerance: a plain colour has to blend to the very same value as the sampled texel, also
    // under tints, fading and soft clips.
    EXPECT_EQ(differ, 0);
    // Well over the two panels' middles that nothing lies under.
    EXPECT_GT(platform_.statistics().plain_pixels, 2 * 200 * 60);
}

TEST_F(InterfaceRendererTest, PanelsClipSoftenAndFadeWhatIsBelowThem) {
    BuildOnBlack(R"(
        {"Panel": {"size": 400, "center": [100, 0]}, "children": [
            {"Panel": {"size": [400, 100], "depth": 3}, "Solid": {"color": "#FF0000", "size": 900}}]},
        {"position": [-600, 0], "Panel": {"alpha": 0.5, "size": 400, "softness": [0, 100]}, "children": [
            {"Widget": {"alpha": 0.5}, "children": [{"Solid": {"size": 900}}]}]})");
    // The outer panel is centred at 100 and spans -100 to 300, the inner one -200 to 200 across
    // and -50 to 50 in height. What shows is their overlap, although the solid is 900 wide.
    EXPECT_EQ(Extent(kRed), (ui::Rect{{-100, -50}, {200, 50}}));
    // Both alphas multiply: 0.5 * 0.5 * 255 = 63.75.
    EXPECT_NEAR(At({-600, 0}).r, 64, 1);
    // The panel ends at 200 and softens over the last 100 units, so 150 is halfway and halves the
    // 64. At 210 nothing is left.
    EXPECT_NEAR(At({-600, 150}).r, 32, 2);
    EXPECT_EQ(At({-600, 210}), kBlack);
}

TEST_F(InterfaceRendererTest, TextFillsItsMeasuredBoxInsideItsOutline) {
    ui::Label& label = BuildOnBlack(R"({"name": "text", "Label": {"font_size": 200, "color": "#00FF00",
        "effect": "outline", "effect_color": "#FF0000", "effect_size": 20}})")
                           .Get<ui::Label>("text");
    for (const char* text : {"HAH", "雪球"}) {
        label.SetText(text);
        // Pure green is the inside of the letters alone, since the outline is red and the edges
        // between them are mixed.
        const ui::Rect ink = Extent(kGreen);
        EXPECT_THAT(ink.size().x / label.size().x, AllOf(Ge(0.85), Le(1))) << text;
        EXPECT_LT(glm::length(ink.center()), 12) << text;
        // The outline adds 20 units on either side, so red is 40 wider than green. The tolerance
        // of 4 is two pixels.
        EXPECT_NEAR(Extent(kRed).size().x - ink.size().x, 40, 4) << text;
    }
    // Full-width characters are one em wide each, so two of them measure the same whichever they
    // are, provided one font supplies both.
    EXPECT_EQ(label.MeasureWidth("雪球"), label.MeasureWidth("（）")) << "both come from the East Asian font";
}

TEST_F(InterfaceRendererTest, TheGalleryOfStylesDrawsWithoutComplaint) {
    // Declared first, so that it also catches what loading and building the gallery write to the
    // log.
    const test::LogCapture log;
    std::vector<std::string> roots = Assets::roots();
    // Added to the present roots and not put in their place, so the gallery can still find the
    // assets it shares.
    roots.push_back(test::FixturePath("engine/ui/fixtures"));
    Assets::SetRoots(roots);
    Object& gallery = Templates::Instantiate("gallery");
    // Awkward text that must neither fail nor log: a byte that is never valid in UTF-8, a control
    // character, the highest code point, a zero-width space and a bracket left open.
    gallery.Get<ui::Label>("hud").SetText("\xff\x01\U0010FFFF\u200B[#1][");
    Step();
    EXPECT_EQ(At(gallery.Child("dialog/yes").position() + Vec3(100, 0, 0)), (Pixel{0xFF, 0xC8, 0x3D, 255}));
    EXPECT_EQ(log.text(), "");
}

}  // namespace
}  // namespace engine::desktop
