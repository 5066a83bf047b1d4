#include "engine/desktop/still_scene.h"

#include <algorithm>
#include <utility>

#include "engine/core/screen.h"

namespace engine::desktop {
namespace {

/// Half a second at 60 frames a second, so that a camera that steps away and back keeps its copy.
constexpr int kStaleFramesBeforeLettingGo = 30;
/// About a second: a camera that stands that long before moving on pays for its copy many times over.
constexpr int kLongestWait = 64;
/// Half a second at 30 frames a second: the hall's role stands on the same legs as long as it breathes.
constexpr int kFramesBeforeTakingIn = 15;

bool SameList(std::span<const Drawing> a, std::span<const Drawing> b) {
    return std::ranges::equal(a, b, SameDrawing);
}

}  // namespace

StillScene::StillScene() {
    const std::optional<FrameFormats> formats = CopyableFormats();
    usable_ = formats.has_value();
    if (formats) formats_ = *formats;
}

std::vector<Drawing> StillScene::Sort(const CameraPicture& picture, std::vector<Drawing>& moving) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target_);
    const bool standing = last_ && SameSetting(*last_, picture);
    standing_frames_ = standing ? standing_frames_ + 1 : 0;
    std::vector<Drawing> still = Standing(picture, moving);
    // A frame or a few in another setting tell nothing of what stands in this one.
    if (standing) {
        std::vector<Drawing> unheld;
        if (!Holds(picture, still, &unheld)) unheld.clear();
        unheld_frames_ = unheld.empty() ? 0 : SameList(unheld, unheld_) ? unheld_frames_ + 1 : 1;
        unheld_ = std::move(unheld);
    }
    last_.emplace(picture);
    // The opaque ones, which lead the list.
    last_->drawings.resize(still.size() + moving.size());
    return still;
}

std::vector<Drawing> StillScene::Standing(const CameraPicture& picture, std::vector<Drawing>& moving) const {
    std::vector<Drawing> still;
    moving.clear();
    const auto see_through = std::ranges::find_if(
        picture.drawings, [](const Drawing& drawing) { return drawing.material.IsSeeThrough(); });
    const std::span opaque(picture.drawings.begin(), see_through);
    // One that is drawn over what is nearer makes the order matter.
    const bool by_depth =
        std::ranges::all_of(opaque, [](const Drawing& drawing) { return drawing.material.depth_test; });
    const bool same_setting = by_depth && last_ && SameSetting(*last_, picture);
    for (const Drawing& drawing : opaque) {
        const bool stood = same_setting && !drawing.material.texture &&
                           std::ranges::any_of(last_->drawings, [&](const Drawing& last) {
                               return SameDrawing(last, drawing);
                           });
        (stood ? still : moving).push_back(drawing);
    }
    return still;
}

bool StillScene::outgrown() const { return unheld_frames_ >= std::max(wait_, kFramesBeforeTakingIn); }

bool StillScene::Holds(const CameraPicture& picture, std::span<const Drawing> still,
                       std::vector<Drawing>* unheld) const {
    if (!held_ || !SameSetting(*held_, picture)) return false;
    if (SameList(held_->drawings, still)) return true;
    // Both lists keep the picture's order, so the copy's drawings come up in turn among the still ones.
    std::vector<Drawing> left;
    auto next = held_->drawings.begin();
    for (const Drawing& drawing : still) {
        if (next != held_->drawings.end() && SameDrawing(*next, drawing)) {
            ++next;
        } else {
            left.push_back(drawing);
        }
    }
    if (next != held_->drawings.end()) return false;
    if (unheld) unheld->insert(unheld->end(), left.begin(), left.end());
    return true;
}

std::vector<Drawing> StillScene::Unheld(const CameraPicture& picture) const {
    std::vector<Drawing> unheld;
    auto next = held_->drawings.begin();
    for (const Drawing& drawing : picture.drawings) {
        if (drawing.material.IsSeeThrough()) break;
        if (next != held_->drawings.end() && SameDrawing(*next, drawing)) {
            ++next;
        } else {
            unheld.push_back(drawing);
        }
    }
    return unheld;
}

void StillScene::ForgetStale(const CameraPicture& picture) {
    if (!held_ || SameSetting(*held_, picture)) {
        stale_frames_ = 0;
        return;
    }
    // One that left a copy unseen is unlikely to come back to this one either.
    if (++stale_frames_ < (wait_ > 1 ? 1 : kStaleFramesBeforeLettingGo)) return;
    CountWaste();
    held_.reset();
    copy_ = FrameTarget();
}

std::optional<StillScene::Buffers> StillScene::LetGo() {
    held_.reset();
    if (copy_.size() == glm::ivec2(0)) return std::nullopt;
    return Buffers{.target = std::exchange(copy_, FrameTarget()), .formats = formats_};
}

bool StillScene::BeginDrawing(const CameraPicture& picture, std::span<const Drawing> still,
                              std::optional<Buffers>& spare) {
    const glm::ivec2 screen(Screen::width(), Screen::height());
    if (copy_.size() == glm::ivec2(0) && spare && spare->formats == formats_) {
        copy_ = std::move(spare->target);
        spare.reset();
    }
    const bool made = copy_.size() != screen;
    if (made && !copy_.Allocate(screen, formats_)) usable_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, copy_.id());
    CountWaste();
    held_.emplace(picture);
    held_->drawings.assign(still.begin(), still.end());
    unheld_.clear();
    unheld_frames_ = 0;
    stale_frames_ = 0;
    standing_frames_ = 0;
    fresh_ = true;
    shown_again_ = false;
    return made;
}

void StillScene::CountWaste() {
    if (!held_) return;
    wait_ = shown_again_ ? std::max(wait_ / 2, 1) : std::min(wait_ * 2, kLongestWait);
}

bool StillScene::CopyOut() {
    const glm::ivec4& area = held_->area;
    const PixelBox whole{area[0], area[1], area[0] + area[2], area[1] + area[3]};
    return CopyOut({}, std::span(&whole, 1));
}

bool StillScene::CopyOut(std::span<const PixelBox> flat, std::span<const PixelBox> deep) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copy_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target_));
    glGetError();
    // Depth with the stencil that shares its buffer: the software renderer copies a whole buffer as it is,
    // but puts depth alone through a shader that costs as much as drawing the scenery.
    const GLbitfield buffers = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                               (formats_.depth == GL_DEPTH24_STENCIL8 ? GL_STENCIL_BUFFER_BIT : 0);
    for (const auto& [boxes, copied] :
         {std::pair(flat, GLbitfield{GL_COLOR_BUFFER_BIT}), std::pair(deep, buffers)}) {
        for (const PixelBox& box : boxes) {
            glBlitFramebuffer(box.left, box.bottom, box.right, box.top, box.left, box.bottom, box.right,
                              box.top, copied, GL_NEAREST);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
    shown_again_ = shown_again_ || !fresh_;
    fresh_ = false;
    if (glGetError() == GL_NO_ERROR && usable_) return true;
    usable_ = false;
    held_.reset();
    return false;
}

}  // namespace engine::desktop
