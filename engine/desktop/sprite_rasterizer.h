#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/desktop/texture_pages.h"
#include "engine/ui/atlas.h"

namespace engine::desktop {

/// The picture at `longer_side` pixels along its longer side, with its alpha premultiplied; empty, with its
/// path and the reason in `error`, when it cannot be drawn.
Bitmap RasterizeSvg(const ui::SpriteArt& art, int longer_side, std::string& error);

/// Draws sprites on a thread of its own. A sprite first shown at a new size can then be drawn from a size
/// already at hand until its own is ready: drawing the larger ones takes milliseconds, which would otherwise
/// hold up the frame in which they first show.
class SpriteRasterizer {
public:
    struct Drawn {
        const ui::SpriteArt* art = nullptr;
        int longer_side = 0;
        Bitmap bitmap;
        std::string error;  ///< Which picture could not be drawn and why, when the bitmap is empty.
        /// The art's own, as it was when asked for.
        Vec2 size{0, 0};
        ui::Edges border;
    };

    SpriteRasterizer();
    ~SpriteRasterizer();
    SpriteRasterizer(const SpriteRasterizer&) = delete;
    SpriteRasterizer& operator=(const SpriteRasterizer&) = delete;

    /// Queues the sprite at that size, unless it is queued, being drawn or drawn already. The sprite's
    /// picture is copied: the art itself is never read again, only named in the result.
    void Request(const ui::SpriteArt& art, int longer_side);
    /// Those drawn since the last call.
    std::vector<Drawn> TakeDrawn();
    /// Waits until all that are queued are drawn, and hands them over with the others.
    std::vector<Drawn> TakeAll();
    /// Drops all that are queued or drawn; one being drawn is dropped when it is done.
    void Forget();

private:
    struct Job {
        const ui::SpriteArt* art;
        int longer_side;
        ui::SpriteArt copy;
        std::uint64_t generation;
    };

    void Work(const std::stop_token& stop);
    /// Whether the sprite at that size is queued, being drawn or drawn and not yet taken.
    bool Asked(const ui::SpriteArt& art, int longer_side) const;

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    /// What is being drawn, when something is.
    const ui::SpriteArt* drawing_art_ = nullptr;
    int drawing_side_ = 0;
    std::vector<Drawn> drawn_;
    std::uint64_t generation_ = 0;
    std::jthread worker_;
};

}  // namespace engine::desktop
