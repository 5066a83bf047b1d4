#include "engine/desktop/image_decode.h"

#include <gtest/gtest.h>

#include "engine/desktop/image_codec.h"

namespace engine::desktop {
namespace {

TEST(ImageDecode, PngComesBackExactAndJpegClose) {
    Image image(3, 2, {10, 20, 30, 255});
    image.at(2, 1) = {250, 0, 0, 128};
    const auto png = DecodeImage(EncodePng(image));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 3);
    EXPECT_EQ(png->pixels, image.pixels) << "rows stay bottom up";

    Image flat(16, 16, {200, 40, 40, 255});
    const auto jpeg = DecodeImage(EncodeJpeg(flat));
    ASSERT_TRUE(jpeg);
    EXPECT_NEAR(jpeg->at(8, 8).r, 200, 6);
}

TEST(ImageDecode, RefusesWhatIsNoPictureOrTooLarge) {
    std::string png = EncodePng(Image(4, 4));
    std::string huge = png;
    huge[16] = '\x7f';  // a width of two thousand million
    const std::string cut = png.substr(0, png.size() / 2);
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"", "not a PNG"},          {"GIF89a....", "not a PNG"},
        {huge, "too large"},        {png.substr(0, 20), "size cannot be read"},
        {cut, "cannot be decoded"}, {std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), "size cannot be read"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeImage(c.bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::desktop
