/*
 * Keeps a linear history of layer snapshots: a step opens with a copy of the picture before a
 * change and closes with one after it, and undo or redo writes one of the two back. The state is
 * static, and entries past `current_` are the ones that can be redone.
 */
#include "host/avatar/paint/drawing_record.h"

#include "engine/core/launch_resets.h"
#include "host/avatar/paint/render_target_extension.h"

namespace Tavrin::Paint {
namespace {

namespace GOE = GameObjectExtension;

void Restore(engine::RenderTarget& target, const Texture2D& picture) {
    // Laying a picture on a cleared target copies it: the same, changing only what differs.
    if (picture.width() == target.width() && picture.height() == target.height())
        return target.Assign(*picture.image);
    GOE::Clear(target);
    GOE::DrawTexture(target,
                     {0, 0, static_cast<float>(picture.width()), static_cast<float>(picture.height())},
                     *picture.image);
}

}  // namespace

const bool DrawingRecord::kReset = engine::LaunchResets::Add("DrawingRecord", &DrawingRecord::Fini);

void DrawingRecord::Fini() {
    cache_.reset();
    current_ = 0;
    caches_.clear();
}

// With three steps and two of them undone, `current_` is 0 and the last two are dropped before the
// new step opens.
void DrawingRecord::Start(const std::shared_ptr<engine::RenderTarget>& target) {
    if (cache_ || !target) return;
    while (static_cast<int>(caches_.size()) > current_ + 1) caches_.pop_back();
    cache_ = CacheData{nullptr, GOE::ReadTexture2D(*target), target};
}

void DrawingRecord::Ended(const engine::RenderTarget& target) {
    if (!cache_) return;
    // Undo and redo write to the target given to `Start`, so `target` must be that same picture.
    cache_->next = GOE::ReadTexture2D(target);
    caches_.push_back(std::move(*cache_));
    // An eleventh step pushes out the oldest, leaving ten and `current_` at 9.
    if (caches_.size() > kMostSteps) caches_.erase(caches_.begin());
    cache_.reset();
    current_ = static_cast<int>(caches_.size()) - 1;
}

void DrawingRecord::Backup() {
    // An empty history starts with `current_` at 0, so the upper bound stops an undo there; -1
    // stops it once all steps are undone.
    if (current_ < 0 || current_ >= static_cast<int>(caches_.size())) return;
    const CacheData& step = caches_[current_];
    Restore(*step.target, *step.prev);
    --current_;
}

void DrawingRecord::Forwad() {
    if (current_ >= static_cast<int>(caches_.size()) - 1) return;
    ++current_;
    const CacheData& step = caches_[current_];
    Restore(*step.target, *step.next);
}

}  // namespace Tavrin::Paint
