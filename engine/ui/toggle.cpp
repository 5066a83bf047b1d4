/*
 * Keeps an on-off state and matches a mark object to it. SetOn updates the mark before it emits,
 * so listeners find both settled.
 */
#include "engine/ui/toggle.h"

#include <utility>

#include "engine/core/data.h"

namespace engine::ui {

void Toggle::SetOn(bool on) {
    if (std::exchange(on_, on) == on) return;
    Show();
    on_change.Emit();
}

void Toggle::Show() {
    if (mark_) mark_->SetActive(on_);
}

void Toggle::Load(const Data& data) {
    data.Read("on", on_);
    mark_ = object().Find(data["mark"].Or<std::string>("on"));
}

void Toggle::Remap(const CloneMap& map) { map.Apply(mark_); }

}  // namespace engine::ui
