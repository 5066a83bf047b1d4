/*
 * Finds a fully opaque box inside a given box of a bitmap. The constructor marks the texels that
 * are not fully opaque in two bit maps, one by rows and one by columns, so that SeeThrough counts
 * them a word at a time in either direction. Within trims the box by those counts until none is
 * left, and keeps the answer in found_.
 */
#include "engine/desktop/opaque_texels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>

#include "engine/desktop/texture_pages.h"

namespace engine::desktop {
namespace {

constexpr int kWordBits = 64;

// Rounds up: 64 bits take one word, 65 take two.
int Words(int bits) { return (bits + kWordBits - 1) / kWordBits; }

/// The set bits from `from` up to, not including, `to`.
int CountBits(std::span<const std::uint64_t> words, int from, int to) {
    if (from >= to) return 0;
    const int first = from / kWordBits, last = (to - 1) / kWordBits;
    // From 3 to 10, low clears bits 0 to 2 and high, shifted by 63 - 9 = 54, keeps bits 0 to 9, so
    // bits 3 to 9 are counted.
    const std::uint64_t low = ~std::uint64_t{0} << (from % kWordBits);
    const std::uint64_t high = ~std::uint64_t{0} >> (kWordBits - 1 - (to - 1) % kWordBits);
    if (first == last) return std::popcount(words[first] & low & high);
    int count = std::popcount(words[first] & low) + std::popcount(words[last] & high);
    for (int word = first + 1; word < last; ++word) count += std::popcount(words[word]);
    return count;
}

}  // namespace

OpaqueTexels::OpaqueTexels(const Bitmap& bitmap)
    : width_(bitmap.width),
      height_(bitmap.height),
      row_words_(Words(width_)),
      column_words_(Words(height_)),
      rows_(static_cast<size_t>(row_words_) * height_),
      columns_(static_cast<size_t>(column_words_) * width_) {
    for (int y = 0; y < height_; ++y) {
        // Bitmap rows run from the top.
        const std::uint32_t* row = &bitmap.pixels[static_cast<size_t>(height_ - 1 - y) * width_];
        std::uint64_t* row_bits = &rows_[static_cast<size_t>(y) * row_words_];
        const std::uint64_t column_bit = std::uint64_t{1} << (y % kWordBits);
        for (int x = 0; x < width_; ++x) {
            // Alpha is the top byte; anything below 0xFF sets a bit in both maps.
            if (row[x] >> 24 == 0xFF) {
                any_ = true;
                continue;
            }
            row_bits[x / kWordBits] |= std::uint64_t{1} << (x % kWordBits);
            columns_[static_cast<size_t>(x) * column_words_ + y / kWordBits] |= column_bit;
        }
    }
}

int OpaqueTexels::SeeThrough(const PixelBox& box) const {
    // A single column lies together in columns_, so one count replaces one for each row.
    if (box.right - box.left == 1) {
        const std::span column(&columns_[static_cast<size_t>(box.left) * column_words_], column_words_);
        return CountBits(column, box.bottom, box.top);
    }
    int count = 0;
    for (int y = box.bottom; y < box.top; ++y) {
        const std::span row(&rows_[static_cast<size_t>(y) * row_words_], row_words_);
        count += CountBits(row, box.left, box.right);
    }
    return count;
}

PixelBox OpaqueTexels::Within(const PixelBox& box) const {
    // Clamping keeps the word indices inside the maps and the key's fields from going negative.
    PixelBox left{std::max(box.left, 0), std::max(box.bottom, 0), std::min(box.right, width_),
                  std::min(box.top, height_)};
    if (!any_ || left.empty()) return {};
    constexpr int kBits = 16;
    // Four fields of 16 bits keep different boxes apart as long as coordinates stay below 65536.
    const auto key = static_cast<std::uint64_t>(left.left) << 3 * kBits |
                     static_cast<std::uint64_t>(left.bottom) << 2 * kBits |
                     static_cast<std::uint64_t>(left.right) << kBits | static_cast<std::uint64_t>(left.top);
    const auto [entry, fresh] = found_.try_emplace(key);
    if (!fresh) return entry->second;

    // Takes off the edge with the most see-through texels each time. In a 4 by 4 box where only
    // the bottom row is see-through, the counts are 1, 1, 4 and 0: the bottom goes, the total
    // falls from 4 to 0, and 4 by 3 remains.
    for (int see_through = SeeThrough(left); see_through > 0 && !left.empty();) {
        const std::array<PixelBox, 4> edges{PixelBox{left.left, left.bottom, left.left + 1, left.top},
                                            PixelBox{left.right - 1, left.bottom, left.right, left.top},
                                            PixelBox{left.left, left.bottom, left.right, left.bottom + 1},
                                            PixelBox{left.left, left.top - 1, left.right, left.top}};
        std::array<int, 4> counts{};
        std::ranges::transform(edges, counts.begin(), [&](const PixelBox& edge) { return SeeThrough(edge); });
        // On a tie the first wins, in the order left, right, bottom, top.
        const auto worst = std::ranges::max_element(counts);
        see_through -= *worst;
        switch (worst - counts.begin()) {
            case 0:
                ++left.left;
                break;
            case 1:
                --left.right;
                break;
            case 2:
                ++left.bottom;
                break;
            default:
                --left.top;
                break;
        }
    }
    entry->second = left.empty() ? PixelBox{} : left;
    return entry->second;
}

}  // namespace engine::desktop
