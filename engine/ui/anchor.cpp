#include "engine/ui/anchor.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/fields.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/widget.h"

namespace engine::ui {
namespace {

Vec2 Choose(glm::bvec2 second, Vec2 a, Vec2 b) { return {second.x ? b.x : a.x, second.y ? b.y : a.y}; }

/// Sizes the first of widget, panel and hit box that the object has, along `axes`.
/// Returns the fraction of that rectangle at which the object's position lies.
Vec2 Resize(Object& object, glm::bvec2 axes, Vec2 size) {
    if (const Ref<Widget> widget = object.GetComponent<Widget>()) {
        widget->SetSize(Choose(axes, widget->size(), size));
        return PivotOffset(widget->pivot());
    }
    if (const Ref<Panel> panel = object.GetComponent<Panel>(); panel && panel->clips()) {
        panel->SetClip(panel->clip_center(), Choose(axes, panel->size(), size));
    } else if (const Ref<HitBox> box = object.GetComponent<HitBox>()) {
        box->SetSize(Choose(axes, box->size(), size));
    }
    return Vec2(0.5f);
}

}  // namespace

void Anchor::Follow() {
    const std::optional<Rect> frame = FrameArea();
    if (!frame || frame == followed_) return;
    followed_ = frame;
    Place(*frame);
}

void Anchor::Place(const Rect& frame) {
    const Rect inner = frame.Inset(margin_);
    Vec2 fraction = PivotOffset(landmark_);
    if (stretch_.x || stretch_.y)
        fraction = Choose(stretch_, fraction, Resize(object(), stretch_, inner.size()));
    Vec2 position = inner.At(fraction) + offset_;
    // A view that has been scrolled stays scrolled.
    if (const Ref<Panel> panel = object().GetComponent<Panel>()) position -= panel->clip_offset();
    object().SetLocalPosition({position, object().local_position().z});
    if (fit_width_ > 0) object().SetLocalScale(Vec3(std::min(1.0f, inner.size().x / fit_width_)));
}

std::optional<Rect> Anchor::FrameArea() const {
    if (frame_ == Frame::kScreen) return Rect::Around({0, 0}, Root::size());
    return object().parent() ? AreaOf(*object().parent()) : std::nullopt;
}

void Anchor::Load(const Data& data) {
    data.Read("of", frame_, {{"screen", Frame::kScreen}, {"parent", Frame::kParent}});
    ReadPivot(data, "to", landmark_);
    // The node's own position serves as the offset, so that an anchored node is placed like any other.
    offset_ = object().local_position();
    data.Read("stretch", stretch_, {{"x", {true, false}}, {"y", {false, true}}, {"both", {true, true}}});
    margin_ = ReadEdges(data["margin"]);
    data.Read("fit_width", fit_width_);
}

}  // namespace engine::ui
