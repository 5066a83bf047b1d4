/*
 * Stores a value from 0 to 1, shows it as the fill of a sprite and keeps the thumb at the matching
 * point. While pressed, a Slider turns the pointer's position into that value.
 */
#include "engine/ui/progress_bar.h"

#include "engine/core/data.h"
#include "engine/ui/pointers.h"
#include "engine/ui/root.h"

namespace engine::ui {

void ProgressBar::SetValue(float value) {
    // A NaN fails the comparison and so becomes 0.
    value = value > 0 ? Clamp01(value) : 0;
    const bool changed = std::exchange(value_, value) != value;
    Show();
    if (changed) on_change.Emit();
}

void ProgressBar::Show() {
    if (fill_->fill() == Fill::kNone) fill_->SetFill(Fill::kLeft);
    fill_->SetFillAmount(value_);
    PlaceThumb();
}

void ProgressBar::PlaceThumb() {
    if (thumb_) thumb_->SetPosition(fill_->object().PointToWorld({fill_->area().At({value_, 0.5f}), 0}));
}

void ProgressBar::Load(const Data& data) {
    value_ = Clamp01(data["value"].Or(value_));
    fill_ = object().Get<Sprite>(data["fill"].Or<std::string>("fill"));
    if (const Data thumb = data["thumb"]) thumb_ = object().Child(thumb.As<std::string>());
}

void ProgressBar::Remap(const CloneMap& map) {
    map.Apply(fill_);
    map.Apply(thumb_);
}

void Slider::OnPress(bool down) {
    pressed_ = down;
    // On release `pressed_` is already false, so this leaves the value alone.
    FollowPointer();
}

void Slider::OnDrag(Vec2 /*delta*/) { FollowPointer(); }

void Slider::FollowPointer() {
    const std::optional<Vec2> pixel = Pointers::position();
    const Rect track = fill_sprite().area();
    if (!pressed_ || !pixel || track.empty()) return;
    const float x = fill_sprite().object().PointToLocal({Root::ScreenToInterface(*pixel), 0}).x;
    // On a track from -100 to 100, a pointer at 50 gives 150 / 200 = 0.75; beyond the ends
    // SetValue clamps.
    SetValue((x - track.min.x) / track.size().x);
}

}  // namespace engine::ui
