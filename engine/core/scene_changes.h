#pragma once

namespace engine {

/// A world service for caches, which can tell by it that much of what they hold has gone out of use.
struct SceneChanges {
    int count = 0;
};

}  // namespace engine
