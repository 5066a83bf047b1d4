#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine::ui {

/// Puts the active children in cells, in child order: on creation, and then on request.
class Grid : public Component {
public:
    static constexpr std::string_view kTypeName = "Grid";

    /// The distance from one child to the next, rightwards and downwards.
    Vec2 cell{100, 100};
    /// Children to a row; 0 puts them all in one.
    int columns = 0;
    /// Which landmark of the block of child positions lies at the origin.
    Pivot pivot = Pivot::kTopLeft;

    void Reposition();

    void Load(const Data& data) override;

private:
    void OnCreate() override { Reposition(); }
};

}  // namespace engine::ui
