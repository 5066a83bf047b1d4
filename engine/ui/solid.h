#pragma once

#include <optional>

#include "engine/ui/widget.h"

namespace engine::ui {

/// A plain rectangle of colour, or a gradient from its colour down to another: the cheapest thing to draw
/// large.
class Solid : public Widget {
public:
    static constexpr std::string_view kTypeName = "Solid";

    void Paint(Painter& painter, float opacity) const override;
    void Load(const Data& data) override;

private:
    std::optional<Color> bottom_;
};

}  // namespace engine::ui
