#pragma once

namespace engine {

/// A world service for caches, which can tell by it that much of what they hold has gone out of use.
struct SceneChanges {
    /// The current world's count.
    static int Current();

    int count = 0;
};

}  // namespace engine
