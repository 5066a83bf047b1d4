#include "engine/desktop/frame_composer.h"

#include <algorithm>
#include <map>

#include "engine/core/screen.h"
#include "engine/desktop/screen_footprint.h"
#include "engine/ui/root.h"
#include "engine/ui/stacking.h"

namespace engine::desktop {

namespace {

/// Beyond this many, boxes cost more in calls than their fewer pixels save.
constexpr size_t kMostBoxes = 48;
/// A frame that draws no more than this part of the screen again is little work, which the driver's threads
/// do at less cost on the core of the thread that waits for them: the idle hall draws about a sixth of it.
constexpr long kLittlePartOfScreen = 4;

PixelBox WholeScreen() { return {0, 0, Screen::width(), Screen::height()}; }

/// Adds the boxes of the drawing's footprint, found now or, when `known`, the last time they were asked.
void AddKnownFootprint(const Drawing& drawing, const CameraPicture& picture, std::optional<RedrawArea>& known,
                       RedrawArea& area) {
    if (!known) {
        known.emplace();
        AddFootprint(drawing, picture, *known);
    }
    for (const PixelBox& box : known->boxes()) area.Add(box);
}

/// Adds where `now` may differ from `before`, a picture in the same setting: where the drawings that are
/// not in both lie in either. False when those that are in both come in another order, which may change
/// any pixel that they share. The footprints of `before`'s drawings may be known from the frame before;
/// those of `now`'s that are found go to `found`. Which of `now`'s are not in both goes to `moved`.
bool AddMoved(const CameraPicture& before, const CameraPicture& now, Footprints& known, Footprints& found,
              std::vector<bool>& moved, RedrawArea& area) {
    known.resize(before.drawings.size());
    found.assign(now.drawings.size(), std::nullopt);
    moved.assign(now.drawings.size(), false);
    std::vector<bool> kept(before.drawings.size(), false);
    size_t last_kept = 0;
    bool in_order = true;
    for (size_t i = 0; i < now.drawings.size(); ++i) {
        size_t same = 0;
        while (same < before.drawings.size() && (kept[same] || before.revisions[same] != now.revisions[i] ||
                                                 !SameDrawing(before.drawings[same], now.drawings[i])))
            ++same;
        if (same == before.drawings.size()) {
            AddKnownFootprint(now.drawings[i], now, found[i], area);
            moved[i] = true;
            continue;
        }
        in_order = in_order && same >= last_kept;
        last_kept = same;
        kept[same] = true;
        // The same drawing in the same setting lands where it did.
        found[i] = std::move(known[same]);
    }
    for (size_t i = 0; i < before.drawings.size(); ++i) {
        if (!kept[i]) AddKnownFootprint(before.drawings[i], before, known[i], area);
    }
    return in_order;
}

}  // namespace

void FrameComposer::Prepare(bool exact) {
    scene_.BeginFrame();
    const SceneContents contents = SceneContents::Gather();
    const std::vector<Ref<Camera>> cameras = Camera::InDrawingOrder(contents.cameras);
    const auto above = std::ranges::find_if(cameras, &Camera::draws_interface);
    const size_t below_interface = static_cast<size_t>(above - cameras.begin());
    // A tree drawn over a camera's picture lies under the pictures after it. Over the last picture before
    // the rest of the interface, it is drawn with the rest.
    std::map<const ui::Root*, size_t> under;
    for (const Ref<ui::Root>& root : ui::Stacking::Current().Roots()) {
        if (!root->camera) continue;
        const auto over = std::ranges::find_if(
            cameras, [&](const Ref<Camera>& camera) { return camera.get() == root->camera.get(); });
        const size_t before = static_cast<size_t>(over - cameras.begin()) + 1;
        if (before < below_interface) under.emplace(root.get(), before);
    }
    // A full-screen panel that hides the scene spares drawing it: on the software renderer the hall's scene
    // costs more than all of a screen's widgets.
    const bool covered =
        interface_.Gather(exact, [&](const ui::Root& root) { return !under.contains(&root); });
    std::vector<size_t> under_at;
    if (!covered) {
        for (const auto& [root, before] : under) {
            if (std::ranges::find(under_at, before) != under_at.end()) continue;
            under_at.push_back(before);
            auto& layer = under_interface_[before];
            if (!layer) layer = std::make_unique<InterfaceRenderer>();
            layer->Gather(exact, [&, before = before](const ui::Root& other) {
                const auto found = under.find(&other);
                return found != under.end() && found->second == before;
            });
        }
    }
    const Light light = Lighting::Current(contents.lightings);
    std::vector<CameraPicture> pictures;
    for (auto camera = covered ? above : cameras.begin(); camera != cameras.end(); ++camera)
        pictures.push_back(CameraPicture::Take(**camera, contents, light));
    std::erase_if(standing_, [&](const auto& entry) {
        return std::ranges::none_of(
            pictures, [&](const CameraPicture& picture) { return picture.camera == entry.first; });
    });
    for (CameraPicture& picture : pictures) {
        if (picture.camera) standing_[picture.camera].Split(picture);
    }
    prepared_ = Frame{std::move(pictures), covered ? 0 : below_interface, std::move(under_at)};
}

void FrameComposer::Draw(bool awaited) {
    if (!prepared_) Prepare(/*exact=*/true);
    std::vector<CameraPicture> pictures = std::move(prepared_->pictures);
    const size_t below_interface = prepared_->below_interface;
    under_at_ = std::move(prepared_->under_at);
    prepared_.reset();
    scene_.KeepOnly(pictures);
    interface_.UploadPictures();
    for (const size_t before : under_at_) under_interface_.at(before)->UploadPictures();
    // What lies between the scene's pictures is drawn whole, and so is the frame after it, where it was.
    const bool layered = !under_at_.empty() || layered_before_;
    layered_before_ = !under_at_.empty();

    // A window that keeps its last frame is drawn into straight, and only where the frame changed: the still
    // copy goes back into it as plainly as into a frame of ours, its depth sharing a buffer with the stencil
    // as the window's does, and a frame of ours would only be copied to the window once more. Into another,
    // a scene that moves frame after frame, as a battle's does, is drawn whole every time, straight too: a
    // copy from the kept frame would cost a third as much again as drawing it. Not while a still part of the
    // scene is copied, though: then only a frame of ours holds the last one to draw over in boxes.
    const bool moved = pictures != drawn_;
    const bool keep = kept_.usable() && !window_keeps_frames_ && (still_copied_ || !(moved && moved_before_));
    moved_before_ = moved;
    // A battle's camera that stops again shows its still copy through the kept frame once more.
    if (kept_.usable() && !keep)
        scene_.holds_still() && !window_keeps_frames_ ? kept_.Leave() : kept_.Release();
    const bool window_held_frame = window_keeps_frames_ && window_holds_frame_;
    const bool kept = keep ? kept_.Bind(Screen::size()) : window_held_frame;
    Changes changes =
        kept && !layered ? Changed(pictures, below_interface) : Changes{.area = RedrawArea(WholeScreen())};
    // Waking the driver's threads on other cores costs more than a little drawing, such as the idle hall's,
    // when this thread only waits for them meanwhile.
    const auto keep_driver_beside_for = [&](std::span<const PixelBox> boxes) {
        const long screen = Area(WholeScreen());
        driver_threads_.KeepBeside(awaited && Area(boxes) <= screen / kLittlePartOfScreen);
    };
    bool in_boxes = false;
    if (changes.over_still) {
        keep_driver_beside_for(changes.area.boxes());
        in_boxes = DrawOverStill(pictures, changes);
    }
    const PixelBox drawn = changes.over_still && !in_boxes ? WholeScreen() : changes.area.bounds();
    if (!in_boxes) {
        keep_driver_beside_for({&drawn, 1});
        Draw(pictures, below_interface, drawn);
    }
    if (!drawn.empty()) still_copied_ = scene_.copied_still();
    if (keep) kept_.CopyOut(std::vector{WholeScreen()});
    window_holds_frame_ = window_keeps_frames_;
    drawn_ = std::move(pictures);
    footprints_ = std::move(changes.footprints);
}

FrameComposer::Changes FrameComposer::Changed(const std::vector<CameraPicture>& pictures,
                                              size_t below_interface) {
    const Changes whole{.area = RedrawArea(WholeScreen())};
    if (pictures.size() != drawn_.size()) return whole;
    Changes changes{.area = interface_.Changed()};
    footprints_.resize(drawn_.size());
    changes.footprints.resize(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i] == drawn_[i]) {
            changes.footprints[i] = std::move(footprints_[i]);
            continue;
        }
        // A camera that moved, or a scene below the interface that cannot be put back where it stood, may
        // have changed anywhere.
        if (!SameSetting(pictures[i], drawn_[i])) return whole;
        if (i < below_interface) {
            if (below_interface > 1 || !scene_.KeepsStill(pictures[i])) return whole;
            changes.over_still = true;
        }
        std::vector<bool> moved;
        if (!AddMoved(drawn_[i], pictures[i], footprints_[i], changes.footprints[i], moved, changes.area))
            return whole;
        if (i < below_interface) changes.moved = std::move(moved);
    }
    changes.area.Merge(kMostBoxes);
    return changes;
}

bool FrameComposer::DrawOverStill(const std::vector<CameraPicture>& pictures, Changes& changes) {
    const RedrawArea& area = changes.area;
    const CameraPicture& picture = pictures.front();
    const std::optional<std::vector<Drawing>> moving = scene_.StillMoving(picture);
    if (!moving) return false;
    // What moved lies inside the boxes, and needs no mask; what is drawn again as it was, over the boxes,
    // does where it meets them. In the hall that spares marking the role's box, which is most of the area.
    std::vector<Drawing> unmasked;
    // Of each box, the part that the others may colour.
    std::vector<PixelBox> masked(area.boxes().size());
    // Of each box, whether what moved may colour it.
    std::vector<bool> reached(area.boxes().size());
    Footprints& footprints = changes.footprints.front();
    for (size_t i = 0; i < picture.drawings.size(); ++i) {
        const Drawing& drawing = picture.drawings[i];
        if (changes.moved[i]) {
            unmasked.push_back(drawing);
            for (const PixelBox& part : footprints[i]->boxes()) {
                for (size_t box = 0; box < reached.size(); ++box)
                    reached[box] = reached[box] || !part.Intersection(area.boxes()[box]).empty();
            }
            continue;
        }
        const bool drawn_over =
            drawing.material.IsSeeThrough() ||
            std::ranges::any_of(*moving, [&](const Drawing& other) { return SameDrawing(other, drawing); });
        if (!drawn_over) continue;
        if (!footprints[i]) {
            footprints[i].emplace();
            AddFootprint(drawing, picture, *footprints[i]);
        }
        for (const PixelBox& part : footprints[i]->boxes()) {
            for (size_t box = 0; box < masked.size(); ++box) {
                if (const PixelBox shared = part.Intersection(area.boxes()[box]); !shared.empty())
                    masked[box] = masked[box].Union(shared);
            }
        }
    }
    // Those above the interface are drawn whole through the mask, unless they draw nothing. The interface
    // keeps to the boxes by itself.
    const auto draws = [](const CameraPicture& above) { return !above.overlay || !above.drawings.empty(); };
    const bool above = std::any_of(pictures.begin() + 1, pictures.end(), draws);
    if (above) masked = area.boxes();
    // Where only the interface is drawn, which tests no depth, the copy's colour is enough: in the hall, over
    // much of the pulsing halo round the play button.
    std::vector<PixelBox> flat, deep;
    for (size_t box = 0; box < reached.size(); ++box)
        (reached[box] || !masked[box].empty() ? deep : flat).push_back(area.boxes()[box]);
    if (!scene_.RestoreStill(picture, area, flat, deep)) return false;
    std::erase_if(masked, [](const PixelBox& part) { return part.empty(); });
    const PixelBox bounds = area.bounds();
    mask_.Begin(masked, Screen::size());
    scene_.DrawOver(picture, *moving, bounds, unmasked);
    mask_.End();
    glViewport(0, 0, Screen::width(), Screen::height());
    interface_.Draw(area);
    if (above) {
        mask_.Resume();
        for (size_t i = 1; i < pictures.size(); ++i) scene_.Draw(pictures[i], bounds);
        mask_.End();
    }
    return true;
}

void FrameComposer::Draw(const std::vector<CameraPicture>& pictures, size_t below_interface,
                         const PixelBox& area) {
    if (area.empty()) return interface_.Draw(RedrawArea());
    constexpr Color kEmptyScreen = Color::Rgb(0x16294A);
    gl::SetEnabled(GL_SCISSOR_TEST, area != WholeScreen());
    glScissor(area.left, area.bottom, area.right - area.left, area.top - area.bottom);
    glClearColor(kEmptyScreen.r, kEmptyScreen.g, kEmptyScreen.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    for (size_t i = 0; i < below_interface; ++i) {
        if (std::ranges::find(under_at_, i) != under_at_.end()) {
            glViewport(0, 0, Screen::width(), Screen::height());
            under_interface_.at(i)->Draw(RedrawArea(area));
        }
        scene_.Draw(pictures[i], area);
    }
    glViewport(0, 0, Screen::width(), Screen::height());
    interface_.Draw(RedrawArea(area));
    for (size_t i = below_interface; i < pictures.size(); ++i) scene_.Draw(pictures[i], area);
}

const SceneStatistics& FrameComposer::statistics() const {
    statistics_ = scene_.statistics();
    statistics_.sampled_pixels = interface_.sampled_pixels();
    statistics_.plain_pixels = interface_.plain_pixels();
    statistics_.picture_texels = static_cast<long>(interface_.picture_texels());
    statistics_.pictures_drawn = interface_.pictures_drawn();
    return statistics_;
}

Image FrameComposer::Snapshot(const Camera& camera, int width, int height) {
    scene_.BeginFrame();
    const SceneContents contents = SceneContents::Gather();
    CameraPicture seen = CameraPicture::Take(camera, contents, Lighting::Current(contents.lightings));
    // Drawn into the window, where no copy of what stood still belongs.
    seen.camera = nullptr;
    window_holds_frame_ = false;
    scene_.Draw(seen, WholeScreen());
    const Image screen = ReadBack();
    const int side = std::min(screen.width, screen.height);
    const int left = (screen.width - side) / 2, bottom = (screen.height - side) / 2;
    Image picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.at(x, y) = screen.at(left + x * side / width, bottom + y * side / height);
    }
    return picture;
}

Image FrameComposer::ReadBack() {
    Image image(Screen::width(), Screen::height());
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    for (Pixel& pixel : image.pixels) pixel.a = UINT8_MAX;
    return image;
}

}  // namespace engine::desktop
