#pragma once

// Kinds of template field that several components share.

#include <optional>

#include "engine/core/data.h"
#include "engine/ui/rect.h"

namespace engine::ui {

template <class T>
void ReadOptional(const Data& data, std::string_view key, std::optional<T>& value) {
    if (const Data member = data[key]) value = member.As<T>();
}

/// Overwrites `pivot` if the member is there: "top_left", "top", ... "center", ... "bottom_right".
void ReadPivot(const Data& data, std::string_view key, Pivot& pivot);

/// From one number, [horizontal, vertical] or [left, top, right, bottom]; all 0 when absent.
Edges ReadEdges(const Data& data);

}  // namespace engine::ui
