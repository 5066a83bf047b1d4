#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/render_target.h"
#include "host/avatar/paint/drawing_data.h"
#include "host/avatar/paint/texture_2d.h"

namespace Tavrin::Paint {

/// Lays a part's own picture and then its layers, bottom first, into the picture the part shows. The result
/// is always that of laying everything afresh; only where an input changed since the last time is it redone.
class LayerComposite {
public:
    void Apply(engine::RenderTarget& render, const Texture2D& original,
               const std::vector<std::shared_ptr<DrawingData>>& layers);

private:
    struct Seen {
        const engine::Image* picture = nullptr;
        std::uint64_t revision = 0;
        bool operator==(const Seen&) const = default;
    };
    static Seen Look(const engine::Image& picture) { return {&picture, picture.revision}; }
    /// What must be redone: everything when the inputs are others than last time.
    engine::PixelBox Stale(const engine::RenderTarget& render, const Texture2D& original,
                           const std::vector<std::shared_ptr<DrawingData>>& layers) const;

    Seen render_;
    Seen original_;
    std::vector<Seen> layers_;
};

}  // namespace Tavrin::Paint
