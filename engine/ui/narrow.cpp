/*
 * Compares the interface width with a threshold and, when the side changes, writes one of two sets
 * of values into the object's position, widget, clip and hit box. The wide set is captured from
 * the object itself just before the first write, so the narrow one must be loaded by then.
 */
#include "engine/ui/narrow.h"

#include "engine/core/object.h"
#include "engine/ui/fields.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/widget.h"

namespace engine::ui {

void Narrow::Follow() {
    const bool is_narrow = Root::size().x < below_;
    // An empty `is_narrow_` equals neither value, so the first call goes through; later ones
    // return here until the width crosses. With `below_` at 960, a width of 960 is still wide.
    if (is_narrow_ == is_narrow) return;
    // The wide arrangement is the one the object was made with.
    if (!wide_) wide_ = Current();
    is_narrow_ = is_narrow;
    Apply(is_narrow ? narrow_ : *wide_);
}

// Records only the parts that the narrow shape sets, so that going back leaves the others alone.
Narrow::Shape Narrow::Current() const {
    Shape shape;
    if (narrow_.position) shape.position = Vec2(object().local_position());
    if (const Ref<Widget> widget = object().GetComponent<Widget>(); widget && narrow_.size) {
        shape.size = widget->size();
    }
    if (const Ref<Panel> panel = object().GetComponent<Panel>(); panel && panel->clips()) {
        if (narrow_.clip_size) shape.clip_size = panel->size();
        if (narrow_.clip_center) shape.clip_center = panel->clip_center();
    }
    if (const Ref<HitBox> box = object().GetComponent<HitBox>()) {
        if (narrow_.hit_size) shape.hit_size = box->size();
        if (narrow_.hit_center) shape.hit_center = box->center();
    }
    return shape;
}

void Narrow::Apply(const Shape& shape) {
    if (shape.position) object().SetLocalPosition({*shape.position, object().local_position().z});
    if (const Ref<Widget> widget = object().GetComponent<Widget>(); widget && shape.size) {
        widget->SetSize(*shape.size);
    }
    // SetClip would start clipping on a panel that had no clip rectangle, so such a panel is left
    // out. It replaces both values, hence the fallbacks.
    if (const Ref<Panel> panel = object().GetComponent<Panel>(); panel && panel->clips()) {
        panel->SetClip(shape.clip_center.value_or(panel->clip_center()),
                       shape.clip_size.value_or(panel->size()));
    }
    if (const Ref<HitBox> box = object().GetComponent<HitBox>()) {
        if (shape.hit_size) box->SetSize(*shape.hit_size);
        if (shape.hit_center) box->SetCenter(*shape.hit_center);
    }
}

void Narrow::Load(const Data& data) {
    data.Read("below", below_);
    ReadOptional(data, "position", narrow_.position);
    ReadOptional(data, "size", narrow_.size);
    if (const Data clip = data["clip"]) {
        ReadOptional(clip, "size", narrow_.clip_size);
        ReadOptional(clip, "center", narrow_.clip_center);
    }
    if (const Data box = data["hit_box"]) {
        ReadOptional(box, "size", narrow_.hit_size);
        ReadOptional(box, "center", narrow_.hit_center);
    }
}

}  // namespace engine::ui
