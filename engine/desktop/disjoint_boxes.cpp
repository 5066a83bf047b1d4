/*
 * Sweeps upward through the bands that BandEdges yields, merging the boxes across each band into
 * spans from left to right. A span either raises a piece that ended just below it or starts a new
 * one. Bands share no rows and merged spans no columns, so the pieces cannot overlap.
 */
#include "engine/desktop/disjoint_boxes.h"

#include <algorithm>

namespace engine::desktop {

std::vector<int> BandEdges(std::span<const PixelBox> boxes) {
    std::vector<int> edges;
    for (const PixelBox& box : boxes) {
        if (!box.empty()) edges.insert(edges.end(), {box.bottom, box.top});
    }
    std::ranges::sort(edges);
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

std::vector<PixelBox> DisjointBoxes(std::span<const PixelBox> boxes) {
    const std::vector<int> edges = BandEdges(boxes);

    std::vector<PixelBox> cut;
    // Those that reach the bottom of the band, by their place in `cut`.
    std::vector<size_t> open, still_open;
    std::vector<PixelBox> spans;
    for (size_t band = 0; band + 1 < edges.size(); ++band) {
        const int bottom = edges[band], top = edges[band + 1];
        spans.clear();
        for (const PixelBox& box : boxes) {
            // A box covers a band whole or not at all, since its own bottom and top are edges.
            if (!box.empty() && box.bottom <= bottom && top <= box.top)
                spans.push_back({box.left, bottom, box.right, top});
        }
        std::ranges::sort(spans, {}, &PixelBox::left);
        still_open.clear();
        for (size_t i = 0; i < spans.size();) {
            // Those that overlap or meet, as one.
            PixelBox span = spans[i];
            // Sorted by left side, one pass is enough: 0..4, 2..6 and 6..8 become 0..8, while
            // 9..10 starts its own.
            for (++i; i < spans.size() && spans[i].left <= span.right; ++i)
                span.right = std::max(span.right, spans[i].right);
            const auto below = std::ranges::find_if(open, [&](size_t piece) {
                return cut[piece].left == span.left && cut[piece].right == span.right;
            });
            if (below != open.end()) {
                cut[*below].top = top;
                still_open.push_back(*below);
            } else {
                still_open.push_back(cut.size());
                cut.push_back(span);
            }
        }
        // A piece not raised in this band drops out, so no later span can stretch it over the gap.
        std::swap(open, still_open);
    }
    return cut;
}

}  // namespace engine::desktop
