/*
 * Holds the draft format to its exact bytes and checks that reading refuses input which
 * contradicts itself. A draft is the element, the part's text and a layer count, followed by a
 * record for each layer with its name, size and pixels. Valid drafts are written, read and written
 * again, while the refused ones are put together field by field, because a real layer could not be
 * given such sizes.
 */
#include "host/avatar/paint/saved_painting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/avatar/paint/render_target_extension.h"
#include "tests/host/avatar/paint/paint_test.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Tavrin::Paint::BinaryWriter;
using Tavrin::Paint::DrawingData;
using Tavrin::Paint::SavedPainting;

class SavedPaintingTest : public test::PaintTest {
protected:
    /// A draft head, the layer count and one layer record as given, with `pixels` pixels' worth of bytes.
    static Bytes Draft(int layers, const std::string& name, int width, int height, int count, int pixels) {
        // Here count is what the record claims and pixels is what really follows, so a case can
        // make the two disagree. A pixel takes 16 bytes, and resize fills them with zeros.
        BinaryWriter writer;
        SavedPainting::WriteHead(writer, 5, "null");
        writer.Write(static_cast<std::uint8_t>(layers));
        writer.Write(std::string_view(name));
        writer.Write(std::int32_t{width});
        writer.Write(std::int32_t{height});
        writer.Write(std::uint8_t{1});
        writer.Write(std::int32_t{count});
        Bytes bytes = writer.Take();
        bytes.resize(bytes.size() + static_cast<std::size_t>(pixels) * 16);
        return bytes;
    }
};

TEST_F(SavedPaintingTest, AOneLayerDraftHasItsExactBytes) {
    SavedPainting draft{5, "null", {std::make_shared<DrawingData>(4, 4, "layer_0")}};
    const Bytes bytes = draft.Write();
    // The head takes 1 byte for the element, 5 for "null", 1 for the layer count, 8 for "layer_0",
    // 4 each for width and height, 1 more byte and 4 for the pixel count, 28 in all. Then come 16
    // pixels of 16 bytes, 256 in all. Numbers are little-endian, so a count of 16 reads 0x10, 0,
    // 0, 0.
    ASSERT_EQ(bytes.size(), 284u);
    const Bytes head = {0x05, 0x04, 'n', 'u', 'l', 'l',  0x01, 0x07, 'l', 'a',  'y',  'e', 'r', '_',
                        '0',  0x04, 0,   0,   0,   0x04, 0,    0,    0,   0x01, 0x10, 0,   0,   0};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 28), head);
    EXPECT_EQ(Bytes(bytes.begin() + 28, bytes.end()), Bytes(256, 0));

    EXPECT_EQ((SavedPainting{2, "{}", {}}.Write()), (Bytes{0x02, 0x02, '{', '}', 0x00}));
    // A text's length is written in groups of 7 bits, lowest first, with the high bit set while
    // more follow. 200 gives 72 with that bit, 0xC8, and then 1. Lengths below 128 take one byte,
    // as in the drafts above.
    const Bytes long_part = SavedPainting{1, std::string(200, 'x'), {}}.Write();
    EXPECT_EQ(long_part[1], 0xC8);
    EXPECT_EQ(long_part[2], 0x01);
}

TEST_F(SavedPaintingTest, ADraftReadBackIsTheSameBytesAndTheSamePictures) {
    std::vector<std::shared_ptr<DrawingData>> layers;
    // Five layers are as many as a draft may hold; the test below has six refused. The ink differs
    // from layer to layer and has clear and half-clear pixels, so colour under zero alpha has to
    // survive as well.
    for (int i = 0; i < 5; ++i) {
        auto layer = std::make_shared<DrawingData>(16, 8, "layer_" + std::to_string(i));
        engine::Image ink(3, 3);
        for (std::size_t p = 0; p < ink.pixels.size(); ++p)
            ink.pixels[p] = {static_cast<std::uint8_t>(p * 29 + i), static_cast<std::uint8_t>(255 - p * 7), 3,
                             static_cast<std::uint8_t>(p * 31 % 256)};
        Tavrin::GameObjectExtension::DrawTexture(layer->texture(), {float(i), 1, 9, 6}, ink);
        layers.push_back(layer);
    }
    // Only one layer is imported, so a mark that was lost or given to another layer shows up in
    // the loop below.
    layers[3]->Import(engine::Image(1, 1, {1, 2, 3, 200}), "md5");
    const Bytes bytes = SavedPainting{9, R"({"id":"a"})", layers}.Write();

    const SavedPainting read = SavedPainting::Read(bytes);
    EXPECT_EQ(read.element, 9);
    EXPECT_EQ(read.part, R"({"id":"a"})");
    ASSERT_EQ(read.layers.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(read.layers[i]->name(), layers[i]->name());
        EXPECT_EQ(test::Digest(read.layers[i]->texture().image()),
                  test::Digest(layers[i]->texture().image()));
        EXPECT_EQ(read.layers[i]->isImport(), i == 3);
        EXPECT_EQ(read.layers[i]->alpha(), 0);
    }
    // Writing the read draft again also covers fields that the loop does not compare.
    EXPECT_EQ(read.Write(), bytes);
}

TEST_F(SavedPaintingTest, RefusesBytesThatAreNoDraftBeforeAllocating) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes six = Draft(6, "a", 1, 1, 1, 1);
    // Several cases agree with themselves, so no single check catches them: 0 x 4 is 0 and 4 x -4
    // is -16, just as their counts say. 46340 squared is 2147395600, which still fits in 32 signed
    // bits, so the huge claim shows only against the few bytes that follow it.
    const std::vector<Case> cases = {
        {"zero width", Draft(1, "a", 0, 4, 0, 0)},
        {"negative height", Draft(1, "a", 4, -4, -16, 0)},
        {"count not width x height", Draft(1, "a", 2, 2, 3, 3)},
        {"missing pixels", Draft(1, "a", 2, 2, 4, 3)},
        // Two billion pixels claimed by a few bytes: the claim must be refused, not allocated.
        {"huge claim", Draft(1, "a", 46340, 46340, 46340 * 46340, 1)},
        {"six layers", six},
        {"cut in the head", Bytes{0x05, 0x09, 'n'}},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) EXPECT_ANY_THROW(SavedPainting::Read(c.bytes)) << c.what;
}

}  // namespace
