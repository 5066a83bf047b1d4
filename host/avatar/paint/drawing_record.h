#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/render_target.h"
#include "host/avatar/paint/texture_2d.h"

namespace Tavrin::Paint {

/// One painting step: the layer picture it changed, before and after.
struct CacheData {
    std::shared_ptr<Texture2D> next;
    std::shared_ptr<Texture2D> prev;
    std::shared_ptr<engine::RenderTarget> target;
};

/// The undo history of the last ten steps, for the whole program: it outlives paintings, and its steps keep
/// their layer pictures alive. The caller recomposites after moving through it.
class DrawingRecord {
public:
    static constexpr std::size_t kMostSteps = 10;

    /// Opens a step on the layer picture, dropping what could be redone; nothing while one is open.
    static void Start(const std::shared_ptr<engine::RenderTarget>& target);
    /// Closes the open step with the picture as it is now; nothing when none is open.
    static void Ended(const engine::RenderTarget& target);
    /// Undo.
    static void Backup();
    /// Redo.
    static void Forwad();

    /// The last applied step; -1 when all are undone.
    static int current() { return current_; }
    static const std::vector<CacheData>& caches() { return caches_; }
    static bool recording() { return cache_.has_value(); }

private:
    static void Fini();

    static inline std::optional<CacheData> cache_;
    static inline int current_ = 0;
    static inline std::vector<CacheData> caches_;
    static const bool kReset;
};

}  // namespace Tavrin::Paint
