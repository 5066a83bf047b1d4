/*
 * Recomposes a part's shown picture only inside the box that changed. `Apply` asks `Stale` for
 * that box, clears and redraws it from the original and the layers in order, then remembers the
 * identity and revision of each picture for the next call.
 */
#include "host/avatar/paint/layer_composite.h"

namespace Tavrin::Paint {
namespace {

engine::PixelRect Anchored(const engine::Image& picture) {
    return {0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)};
}

}  // namespace

engine::PixelBox LayerComposite::Stale(const engine::RenderTarget& render, const Texture2D& original,
                                       const std::vector<std::shared_ptr<DrawingData>>& layers) const {
    const engine::PixelBox whole = render.image().whole();
    // The output is compared by revision too, so a change made to it by anyone else forces a full
    // redraw. Inputs are compared by address alone, since their revisions are what the partial
    // redraw below works from.
    const bool same_inputs =
        Look(render.image()) == render_ && original.image.get() == original_.picture &&
        layers.size() == layers_.size() &&
        std::equal(layers.begin(), layers.end(), layers_.begin(), [](const auto& layer, const Seen& seen) {
            return &layer->texture().image() == seen.picture;
        });
    if (!same_inputs) return whole;
    const auto changed = [&](const engine::Image& picture, std::uint64_t since) {
        const auto box = picture.ChangedSince(since);
        if (!box) return whole;
        // Each picture lies at the top-left corner, and rows count from the bottom: one of another height
        // has its rows raised or lowered by the difference.
        const int raised = whole.top - picture.height;
        // With an output 100 rows high and a layer of 80, rows 0 to 10 of the layer become rows 20
        // to 30.
        return engine::PixelBox{box->left, box->bottom + raised, box->right, box->top + raised}.Intersection(
            whole);
    };
    engine::PixelBox stale = changed(*original.image, original_.revision);
    for (std::size_t i = 0; i < layers.size(); ++i)
        stale = stale.Union(changed(layers[i]->texture().image(), layers_[i].revision));
    return stale;
}

void LayerComposite::Apply(engine::RenderTarget& render, const Texture2D& original,
                           const std::vector<std::shared_ptr<DrawingData>>& layers) {
    const engine::PixelBox stale = Stale(render, original, layers);
    if (!stale.empty()) {
        // Blending over the old result would lay translucent layers on twice, so the box is
        // emptied first.
        render.Clear(stale);
        render.Draw(Anchored(*original.image), *original.image, stale);
        for (const auto& layer : layers)
            render.Draw(Anchored(layer->texture().image()), layer->texture().image(), stale);
    }
    // Taken after drawing, so that this call's own writes do not count as a foreign change next
    // time.
    render_ = Look(render.image());
    original_ = Look(*original.image);
    layers_.clear();
    for (const auto& layer : layers) layers_.push_back(Look(layer->texture().image()));
}

}  // namespace Tavrin::Paint
