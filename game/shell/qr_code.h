#pragma once

#include <string>
#include <vector>

namespace game {

/// A QR code scaled by a whole factor and centred, with its quiet zone, in an area of pixels.
class QrMatrix {
public:
    /// The area grows when the code needs more room. Throws when the text is too long for any QR code.
    QrMatrix(const std::string& text, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    /// False outside the code. Row 0 is the top.
    bool IsDark(int column, int row) const;

private:
    std::vector<bool> modules_;
    int side_ = 0;   ///< In modules.
    int scale_ = 1;  ///< Pixels per module.
    int width_ = 0;
    int height_ = 0;
};

}  // namespace game
