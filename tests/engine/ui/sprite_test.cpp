/*
 * Checks the geometry that sprites are drawn from, the parsing of pictures, and how names lead to
 * pictures. The geometry tests call free functions on patches of four corners, each with a
 * position and a place in the picture, and measure the result. The remaining ones write SVG files
 * or build screens and look at the sprite, the log or the error.
 */
#include "engine/ui/sprite.h"

#include <gmock/gmock.h>

#include "engine/ui/progress_bar.h"
#include "tests/engine/ui/interface_test.h"
#include "tests/support/log_capture.h"

namespace engine::ui {
namespace {

using SpriteTest = InterfaceTest;
using testing::HasSubstr;

// Takes patches to be convex with their corners counter-clockwise, y pointing up. A point is
// inside when it lies on the left of, or on, each edge.
bool Covers(const std::vector<Patch>& patches, Vec2 point) {
    return std::ranges::any_of(patches, [point](const Patch& patch) {
        float area = 0;
        for (size_t i = 0; i < patch.size(); ++i) {
            const Vec2 a = patch[i].position - point;
            const Vec2 b = patch[(i + 1) % patch.size()].position - point;
            // Twice the signed area of the triangle from the point to this edge. It is negative
            // when the point is to the right of the edge.
            const float turn = a.x * b.y - a.y * b.x;
            if (turn < 0) return false;
            area += turn;
        }
        // The sum is twice the patch's area. A patch collapsed to a line or a point could pass the
        // edge test with zeros, and this keeps it from counting.
        return area > 0;
    });
}

TEST_F(SpriteTest, FillsShowTheRightQuarters) {
    const Rect area{{-1, -1}, {1, 1}};
    // The points are off the diagonals, about 39 degrees from the vertical axis. A clockwise fill
    // therefore reaches the first one at roughly 0.11, so 0.05 shows nothing and 0.25 shows one.
    const Vec2 clockwise_from_noon[] = {{0.4f, 0.5f}, {0.4f, -0.5f}, {-0.4f, -0.5f}, {-0.4f, 0.5f}};
    // The letters stand for upper right, lower right, lower left and upper left. Filling 0.4 from
    // the right covers x from 0.2 to 1, which takes in both points at 0.4. Amounts below 0 and
    // above 1 act as empty and full.
    const std::tuple<Fill, float, const char*> cases[] = {
        {Fill::kClockwise, 0.05f, "...."},
        {Fill::kClockwise, 0.25f, "x..."},
        {Fill::kClockwise, 0.75f, "xxx."},
        {Fill::kCounterClockwise, 0.25f, "...x"},
        {Fill::kCounterClockwise, 0.7f, ".xxx"},
        {Fill::kLeft, 0.5f, "..xx"},
        {Fill::kRight, 0.4f, "xx.."},
        {Fill::kBottom, 0.5f, ".xx."},
        {Fill::kTop, 0.4f, "x..x"},
        {Fill::kLeft, -1, "...."},
        {Fill::kClockwise, 7, "xxxx"},
    };
    for (const auto& [fill, amount, expected] : cases) {
        const std::vector<Patch> patches = FilledPatches({StretchedPatch(area)}, area, fill, amount);
        std::string shown;
        for (const Vec2& point : clockwise_from_noon) shown += Covers(patches, point) ? 'x' : '.';
        EXPECT_EQ(shown, expected) << "fill " << static_cast<int>(fill) << " at " << amount;
    }
}

TEST_F(SpriteTest, SlicesKeepTheirCornersAndShrinkThemAlikeWhenSqueezed) {
    const Edges border{10, 10, 10, 20};
    const std::vector<Patch> roomy = SlicedPatches({{0, 0}, {200, 100}}, {40, 40}, border);
    ASSERT_EQ(roomy.size(), 9u);
    // Patch 0 is the bottom left one and its corner 2 the inner one: 10 from the left, 20 from the
    // bottom. In the 40 x 40 picture that is 10/40 and 20/40.
    EXPECT_EQ(roomy[0][2].position, Vec2(10, 20));
    EXPECT_EQ(roomy[0][2].uv, Vec2(0.25f, 0.5f));
    EXPECT_EQ(roomy[8][0].position, Vec2(190, 90));
    // Borders of 10 + 10 do not fit a width of 10, so they are halved. The bottom border is halved
    // too, from 20 to 10, although the height has room, which keeps the corner's shape.
    EXPECT_EQ(SlicedPatches({{0, 0}, {10, 100}}, {40, 40}, border)[0][2].position, Vec2(5, 10));
}

/// The area that the patches cover, each as the two triangles it is drawn as.
float CoveredArea(const std::vector<Patch>& patches) {
    float area = 0;
    for (const Patch& patch : patches) {
        // Both triangles share the diagonal from corner 0 to corner 2. The split matters for a
        // patch that is no parallelogram.
        for (const auto& [a, b, c] : {std::tuple(0, 1, 2), std::tuple(0, 2, 3)}) {
            const Vec2 ab = patch[b].position - patch[a].position, ac = patch[c].position - patch[a].position;
            // Without the absolute value, a triangle wound the other way would cancel out others.
            area += std::abs(ab.x * ac.y - ab.y * ac.x) / 2;
        }
    }
    return area;
}

TEST_F(SpriteTest, PatchesKeepToThePartOfThePictureAskedForAndDrawItWhereTheWholeDid) {
    const Rect area{{0, 0}, {100, 100}};
    const Patch whole = StretchedPatch(area);
    std::vector<Patch> within;
    // The part is given in picture coordinates, where the whole picture runs from 0 to 1, so this
    // one takes in everything.
    AppendWithin(whole, {{-1, -1}, {2, 2}}, within);
    ASSERT_EQ(within.size(), 1u);
    EXPECT_EQ(within[0][2].position, Vec2(100, 100)) << "a patch inside the part stays as it is";

    // Each case holds a patch, the part of the picture wanted, and the place where it must appear.
    // The mirrored one shows picture x = 0.25 at 100 * (1 - 0.25) = 75. The next shows just the
    // right half of the picture, so 0.75 lies in the middle, at 50. The last asks for a part
    // outside the picture and gets no patch.
    const std::tuple<Patch, Rect, Rect> cases[] = {
        {whole, {{0.25f, 0}, {0.75f, 0.5f}}, {{25, 0}, {75, 50}}},
        // Mirrored: the picture's left edge lies on the right.
        {StretchedPatch(area, {{1, 0}, {0, 1}}), {{0, 0}, {0.25f, 1}}, {{75, 0}, {100, 100}}},
        {StretchedPatch(area, {{0.5f, 0.5f}, {1, 1}}), {{0.5f, 0.5f}, {0.75f, 1}}, {{0, 0}, {50, 100}}},
        {whole, {{2, 2}, {3, 3}}, {}},
    };
    for (const auto& [patch, part, expected] : cases) {
        // AppendWithin adds to the list, so the previous case has to be cleared away.
        within.clear();
        AppendWithin(patch, part, within);
        if (expected.empty()) {
            EXPECT_TRUE(within.empty());
            continue;
        }
        ASSERT_EQ(within.size(), 1u) << "a rectangle cut to a rectangle is one patch";
        // Starts as a single point and grows to the box around the corners, so the check does not
        // depend on which corner comes first.
        Rect placed{within[0][0].position, within[0][0].position};
        for (const PatchCorner& corner : within[0]) {
            placed = placed.Union({corner.position, corner.position});
            EXPECT_TRUE(part.Contains(corner.uv));
        }
        EXPECT_NEAR(glm::distance(placed.min, expected.min) + glm::distance(placed.max, expected.max), 0,
                    1e-4f);
    }

    // A patch that is no parallelogram maps the picture by each triangle on its own, and so is it cut.
    const Patch slanted{{{{0, 0}, {0, 0}}, {{100, 0}, {1, 0}}, {{60, 50}, {1, 1}}, {{40, 50}, {0, 1}}}};
    within.clear();
    AppendWithin(slanted, {{0, 0}, {0.5f, 1}}, within);
    EXPECT_NEAR(CoveredArea(within), 625 + 375, 0.01f)
        << "a quarter of the first triangle, 3/4 of the second";
    for (const Patch& patch : within) {
        for (const PatchCorner& corner : patch) {
            // Points where the cut crosses the bottom edge, the shared diagonal and the top edge.
            // The middle one is half of (60, 50).
            const std::pair<Vec2, Vec2> landmarks[] = {
                {{0.5f, 0}, {50, 0}}, {{0.5f, 0.5f}, {30, 25}}, {{0.5f, 1}, {50, 50}}};
            for (const auto& [uv, position] : landmarks) {
                if (glm::distance(corner.uv, uv) < 1e-6f) {
                    EXPECT_NEAR(glm::distance(corner.position, position), 0, 1e-4f) << uv.x << " " << uv.y;
                }
            }
        }
    }
}

TEST_F(SpriteTest, MalformedPicturesAreErrorsThatNameTheFile) {
    // Among these are a missing size, an element left open, borders of one and three numbers, a
    // number beyond the range of a double, and a word in place of a number.
    for (const char* svg :
         {"", "<svg width='8' height='8'>", "<svg/>", "<svg width='8' height='8' data-border='5'/>",
          "<svg width='8' height='8' data-border='1 2 3'/>",
          "<svg width='8' height='8'><radialGradient cx='1e384'/></svg>",
          "<svg width='8' height='8' data-border='wide'/>"}) {
        EXPECT_THAT([svg] { Atlas::Parse("odd", svg); },
                    testing::ThrowsMessage<ContentError>(HasSubstr("odd.svg")))
            << svg;
    }
}

TEST_F(SpriteTest, NamesResolveThroughTheAtlasAndThenTheCommonOne) {
    const test::LogCapture log;
    assets_.Write("ui/atlas/pets/cat.svg", R"(<svg width="30" height="20"/>)");
    assets_.Write("ui/atlas/pets/torn.svg", "<svg");
    Sprite& sprite = Build(R"({"name": "pet", "Sprite": {"sprite": "pets/cat"}},
                              {"Sprite": {"sprite": "pets/b1"}}, {"Sprite": {"sprite": "pets/dog"}})")
                         .Get<Sprite>("pet");
    EXPECT_EQ(sprite.size(), Vec2(30, 20));
    sprite.SetSize({5, 5});
    // The sprite still looks in "pets" first and finds this one in the common atlas. A size set by
    // code outlasts the change of picture until the natural size is asked for.
    sprite.SetSprite("red_dot");
    EXPECT_EQ(sprite.size(), Vec2(5, 5));
    sprite.ResizeToNatural();
    EXPECT_EQ(sprite.size(), Atlas::Find("common", "red_dot")->size);
    EXPECT_FALSE(Atlas::Has("pets", "red_dot"));

    sprite.SetSprite("");
    EXPECT_EQ(log.text(), "");
    // A picture that cannot be parsed leaves the sprite without art and its path in the log; the
    // exception does not reach the caller.
    sprite.SetSprite("torn");
    EXPECT_EQ(sprite.art(), nullptr);
    EXPECT_THAT(log.text(), HasSubstr("ui/atlas/pets/torn.svg"));

    std::vector<std::string> needed;
    for (const AssetReference& reference : Templates::References("screen")) needed.push_back(reference.name);
    // The references name the atlas that supplies the picture, hence "common/b1". "pets/dog",
    // which this test does not write, stays under the name it was asked for by.
    EXPECT_THAT(needed, testing::ElementsAre("pets/cat", "common/b1", "pets/dog"));
}

TEST_F(SpriteTest, AClonedBarFillsItsOwnSprite) {
    Object& model = Build(R"({"name": "bar", "use": "ui/style/progress_bar"})").Child("bar");
    Object& copy = model.Clone(model.parent());
    // Values are held between 0 and 1, and a NaN counts as 0. The model's sprite has to stay full,
    // or the copy's bar would still be tied to it.
    for (const auto& [value, shown] : {std::pair(0.25f, 0.25f), {3, 1}, {NAN, 0}}) {
        copy.Get<ProgressBar>().SetValue(value);
        EXPECT_EQ(copy.Get<Sprite>("fill").fill_amount(), shown);
    }
    EXPECT_EQ(model.Get<Sprite>("fill").fill_amount(), 1);
}

}  // namespace
}  // namespace engine::ui
