/*
 * A click toggles the list. Opening it rebuilds the rows, one clone of the template per item, and
 * a click on a row closes the list and sets the value. Load finds the parts that all of this uses,
 * so it must come first.
 */
#include "engine/ui/popup_list.h"

#include <utility>

#include "engine/core/data.h"
#include "engine/ui/grid.h"
#include "engine/ui/pointers.h"
#include "engine/ui/scroll_view.h"

namespace engine::ui {

void PopupList::SetValue(std::string value) {
    label_->SetText(value);
    // The exchange returns the old value while `value_` already holds the new one, so setting the
    // same text again emits nothing.
    if (std::exchange(value_, std::move(value)) != value_) on_change.Emit();
}

void PopupList::OnClick() { list_->active() || items_.empty() ? Close() : Open(); }

void PopupList::Open() {
    rows_->DestroyChildren();
    for (const std::string& item : items_) {
        Object& row = row_template_->Clone(rows_);
        row.SetName(item);
        row.SetActive(true);
        row.Get<Label>("Label").SetText(item);
        // The lambda copies `item`, since SetItems may replace the strings while the row still
        // stands.
        Listener::Of(row).on_click = {this, [this, item](Object&) {
                                          Close();
                                          SetValue(item);
                                      }};
    }
    rows_->Get<Grid>().Reposition();
    // A view that holds the whole popup, rather than its rows, must keep its place.
    if (const Ref<ScrollView> view = rows_->GetComponentInParent<ScrollView>();
        view && view->object().IsWithin(*list_)) {
        view->Rewind();
    }
    list_->SetActive(true);
}

void PopupList::OnCreate() {
    Pointers::Current().on_any_press.Add({this, [this](Ref<Object> target) {
                                              // A press on a row lies within the object. Closing
                                              // on it would switch the row off before the click
                                              // that follows the release.
                                              if (!target || !target->IsWithin(object())) Close();
                                          }});
}

void PopupList::Load(const Data& data) {
    data.Read("items", items_);
    label_ = object().Get<Label>("Label");
    list_ = object().Child("list");
    rows_ = object().Get<Grid>(data["rows"].As<std::string>()).object();
    row_template_ = object().Child(data["row"].As<std::string>());
}

void PopupList::Remap(const CloneMap& map) {
    map.Apply(label_);
    map.Apply(list_);
    map.Apply(rows_);
    map.Apply(row_template_);
}

}  // namespace engine::ui
