/*
 * Keeps clones in rows_, of which the first shown_ are visible. Fill hides them all and adds rows
 * again, so clones are made only when more are needed than ever before.
 */
#include "game/shell/row_list.h"

#include "engine/ui/grid.h"
#include "engine/ui/scroll_view.h"

namespace game {

RowList::RowList(Object& parent, Object& model, float pitch) : parent_(parent), model_(model), pitch_(pitch) {
    model.SetActive(false);
}

RowList::RowList(Object& parent, Object& model)
    : RowList(parent, model, parent.Get<engine::ui::Grid>().cell.y) {}

RowList::RowList(Object& parent, Object& model, Vec3 first) : RowList(parent, model) { first_ = first; }

void RowList::Fill(size_t count, const std::function<void(Object&, size_t)>& fill) {
    Clear();
    for (size_t index = 0; index < count; ++index) fill(Add(), index);
}

Object& RowList::Add() {
    if (shown_ == rows_.size()) rows_.emplace_back(model_->Clone(parent_));
    Object& row = *rows_[shown_];
    // With a pitch of 50 the third row lies 100 below the first. The increment inside this
    // expression is what counts the row as shown.
    row.SetLocalPosition(first_.value_or(model_->local_position()) -
                         engine::kUp * (pitch_ * static_cast<float>(shown_++)));
    row.SetActive(true);
    return row;
}

void RowList::Clear() {
    while (shown_ > 0) rows_[--shown_]->SetActive(false);
}

void RowList::ScrollToStart() {
    if (const auto view = parent_->GetComponentInParent<engine::ui::ScrollView>()) view->Rewind();
}

}  // namespace game
