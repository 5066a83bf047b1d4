/*
 * Draws SVG sprites into bitmaps on one worker thread. Request queues a copy of the art, Work
 * draws it with the mutex released, and the result waits in drawn_ until TakeDrawn or TakeAll
 * moves it out. The mutex guards the queue, the results, the generation and the note of what is
 * being drawn.
 */
#include "engine/desktop/sprite_rasterizer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

namespace engine::desktop {

Bitmap RasterizeSvg(const ui::SpriteArt& art, int longer_side, std::string& error) {
    const std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> source(
        SDL_RWFromConstMem(art.svg.data(), static_cast<int>(art.svg.size())), SDL_RWclose);
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        IMG_LoadSizedSVG_RW(source.get(), longer_side, longer_side), SDL_FreeSurface);
    if (!surface || surface->w == 0 || surface->h == 0) {
        const std::string reason = IMG_GetError();
        error = art.path + ": " + (reason.empty() ? "the picture has nothing to draw" : reason);
        return {};
    }
    // A last row or column that the picture only partly covers would show as a seam.
    const glm::ivec2 covered(art.size / std::max(art.size.x, art.size.y) * static_cast<float>(longer_side) +
                             0.01f);
    // The conversion to whole pixels truncates: art of 30 by 20 at 64 covers 42.67 rows and keeps
    // 42. The added 0.01 stops a product just under a whole number from losing a full row.
    return Premultiplied(std::clamp(covered.x, 1, surface->w), std::clamp(covered.y, 1, surface->h),
                         surface->pixels, surface->pitch);
}

SpriteRasterizer::SpriteRasterizer() : worker_([this](const std::stop_token& stop) { Work(stop); }) {}

// Being declared last, worker_ is joined before the members it uses are destroyed. Jobs still
// queued are drawn first, as the wait returns true while the queue holds any.
SpriteRasterizer::~SpriteRasterizer() {
    worker_.request_stop();
    wake_.notify_all();
}

// The caller holds mutex_. Art is matched by address, not by content.
bool SpriteRasterizer::Asked(const ui::SpriteArt& art, int longer_side) const {
    const auto same = [&](const auto& item) { return item.art == &art && item.longer_side == longer_side; };
    return (drawing_art_ == &art && drawing_side_ == longer_side) || std::ranges::any_of(queue_, same) ||
           std::ranges::any_of(drawn_, same);
}

void SpriteRasterizer::Request(const ui::SpriteArt& art, int longer_side) {
    {
        const std::scoped_lock lock(mutex_);
        if (Asked(art, longer_side)) return;
        queue_.push_back({&art, longer_side, art, generation_});
    }
    wake_.notify_one();
}

std::vector<SpriteRasterizer::Drawn> SpriteRasterizer::TakeDrawn() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(drawn_, {});
}

std::vector<SpriteRasterizer::Drawn> SpriteRasterizer::TakeAll() {
    std::unique_lock lock(mutex_);
    // A job leaves the queue before it is drawn, so an empty queue alone is not enough.
    idle_.wait(lock, [this] { return queue_.empty() && !drawing_art_; });
    return std::exchange(drawn_, {});
}

void SpriteRasterizer::Forget() {
    const std::scoped_lock lock(mutex_);
    ++generation_;
    queue_.clear();
    drawn_.clear();
}

void SpriteRasterizer::Work(const std::stop_token& stop) {
    // SDL keeps what it notes for a thread that it did not start itself, such as its last error, until it is
    // told that the thread is done.
    const std::unique_ptr<void, void (*)(void*)> done(this, [](void*) { SDL_TLSCleanup(); });
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [this] { return !queue_.empty(); })) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set before unlocking, so that Asked and TakeAll still see the job once it has left the
        // queue.
        drawing_art_ = job.art;
        drawing_side_ = job.longer_side;
        lock.unlock();
        Drawn drawn{job.art, job.longer_side, {}, {}, job.copy.size, job.copy.border};
        drawn.bitmap = RasterizeSvg(job.copy, job.longer_side, drawn.error);
        lock.lock();
        drawing_art_ = nullptr;
        // A job queued in generation 3 is dropped here if Forget made it 4 meanwhile.
        if (job.generation == generation_) drawn_.push_back(std::move(drawn));
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace engine::desktop
