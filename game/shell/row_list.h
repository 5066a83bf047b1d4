#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/shell/engine_names.h"

namespace game {

/// A column of rows cloned from one hidden model, usually inside a scroll view. Rows are reused between
/// fillings.
class RowList {
public:
    RowList() = default;
    /// The first row takes the model's local position inside `parent`; each further one lies `pitch` lower.
    RowList(Object& parent, Object& model, float pitch);
    /// As above, a cell of the `Grid` on `parent` apart.
    RowList(Object& parent, Object& model);
    /// As above, with the first row at `first` rather than where the model is.
    RowList(Object& parent, Object& model, Vec3 first);

    /// Shows exactly `count` rows, each passed through `fill`.
    void Fill(size_t count, const std::function<void(Object& row, size_t index)>& fill);
    /// Shows one more row, which may still hold what it showed before.
    Object& Add();
    void Clear();
    /// Takes the scroll view around the rows back to its top.
    void ScrollToStart();

    size_t size() const { return shown_; }
    Object& operator[](size_t index) const { return *rows_.at(index); }

private:
    Ref<Object> parent_;
    Ref<Object> model_;
    float pitch_ = 0;
    std::optional<Vec3> first_;
    std::vector<Ref<Object>> rows_;
    size_t shown_ = 0;
};

}  // namespace game
