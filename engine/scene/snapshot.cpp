/*
 * Keeps one replaceable function that takes pictures and calls it on demand.
 */
#include "engine/scene/snapshot.h"

#include <utility>

namespace engine {
namespace {

SnapshotMaker& Maker() {
    static SnapshotMaker maker;
    return maker;
}

}  // namespace

void SetSnapshotMaker(SnapshotMaker maker) { Maker() = std::move(maker); }

std::optional<Image> TakeSnapshot(const Camera& camera, int width, int height) {
    // An empty maker must not be called, as std::function would throw.
    if (!Maker() || width <= 0 || height <= 0) return std::nullopt;
    return Maker()(camera, width, height);
}

}  // namespace engine
