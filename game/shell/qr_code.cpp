/*
 * Encodes a text once in the constructor and keeps its modules, so that IsDark can map a pixel
 * back to a module.
 */
#include "game/shell/qr_code.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace game {
namespace {

constexpr int kQuietModules = 4;
constexpr int kSmallestFittingVersion = 0;

}  // namespace

QrMatrix::QrMatrix(const std::string& text, int width, int height) {
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(text.c_str(), kSmallestFittingVersion, QR_ECLEVEL_L), QRcode_free);
    if (!code) throw std::invalid_argument("the text does not fit in a QR code");

    side_ = code->width;
    for (int i = 0; i < side_ * side_; ++i) modules_.push_back((code->data[i] & 1) != 0);

    const int needed = side_ + 2 * kQuietModules;
    width_ = std::max(width, needed);
    height_ = std::max(height, needed);
    // Integer division keeps modules square: 21 modules need 29 with margins, so a 100 by 100 area
    // gives a scale of 3, and the 63-pixel code starts at pixel 18.
    scale_ = std::min(width_, height_) / needed;
}

bool QrMatrix::IsDark(int column, int row) const {
    const int size = side_ * scale_;
    const int x = column - (width_ - size) / 2;
    const int y = row - (height_ - size) / 2;
    return x >= 0 && y >= 0 && x < size && y < size && modules_[y / scale_ * side_ + x / scale_];
}

}  // namespace game
