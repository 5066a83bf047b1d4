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

std::string BigEndian16(std::size_t value) {
    return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

/// A JPEG of `width` x `height` whose frame lies behind a marker that the decoder takes alone, where a
/// walk that read a length after the marker lands on a frame of one pixel instead.
std::string JpegBehind(char marker, int width, int height) {
    const std::string small_frame("\xFF\xC0\x00\x0B\x08\x00\x01\x00\x01\x01\x01\x11\x00", 13);
    std::string body = EncodeJpeg(Image(16, 16, {90, 90, 90, 255})).substr(2);
    body.replace(body.find("\xFF\xC0") + 5, 4, BigEndian16(height) + BigEndian16(width));
    const std::string head = std::string("\xFF\xD8\xFF", 3) + marker;
    if (static_cast<unsigned char>(marker) < 0xD0) {
        // The library's own test of the format takes a length after these too, and the decoder passes over
        // what is no marker: that length and the small frame, ended, after the whole picture.
        return head + BigEndian16(body.size() + 2) + body + small_frame + "\xFF\xD9";
    }
    // After a restart the walk would read the next marker, an application segment's, as a length.
    std::string segment(65531, '\0');
    const std::size_t lands = 2 + 2 + 0xFFE1 - (head.size() + 4);
    segment.replace(lands, small_frame.size(), small_frame);
    return head + "\xFF\xE1" + BigEndian16(segment.size() + 2) + segment + body;
}

TEST(ImageDecode, AJpegFrameBehindAMarkerOfNoLengthIsMeasuredAsTheDecoderReadsIt) {
    // A stuffed zero, TEM and a restart: the decoder starts no segment at any of them.
    for (const char marker : {'\x00', '\x01', '\xD3'}) {
        EXPECT_FALSE(DecodeImage(JpegBehind(marker, 4097, 4097))) << static_cast<int>(marker);
    }
    const auto small = DecodeImage(JpegBehind('\xD3', 20, 20));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 20);
}

// The library guesses the format from the content: bytes that begin as a JPEG but that its test of the
// format refuses were taken for another format, at a size that nobody had measured.
TEST(ImageDecode, APictureIsDecodedOnlyAsTheFormatWhoseSizeWasMeasured) {
    const std::string frame("\xFF\xD8\xFF\xC0\x0B\x0B\x08\x01\x01\x01\x01 ", 12);  // 257 x 257
    const std::string vector_picture =
        "<svg xmlns='http://www.w3.org/2000/svg' width='5000' height='5000'><rect width='9' "
        "height='9'/></svg>";
    std::string error;
    EXPECT_FALSE(DecodeImage(frame + vector_picture, &error));
    EXPECT_NE(error.find("cannot be decoded"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::desktop
