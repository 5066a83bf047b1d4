#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/painter.h"

namespace engine::ui {

class HitArea;
class Root;
class Widget;

/// What the panels and widgets above a component make of it.
struct Placement {
    struct Order {
        int panel_depth = 0;
        int panel_index = 0;  ///< Keeps panels of equal depth from mingling.
        int widget_depth = 0;

        auto operator<=>(const Order&) const = default;
    };

    Order order;
    float opacity = 1;
    std::optional<Clip> clip;
};

template <class T>
struct Placed : Placement {
    T* component;
};

/// The one order, back to front, in which the interface is both drawn and hit. A world service.
class Stacking {
public:
    static Stacking& Current();

    void AddRoot(Root& root);

    /// The running components below every Root, or below those `which` takes. The pointers hold until the
    /// tree changes.
    std::vector<Placed<Widget>> Widgets(const std::function<bool(const Root&)>& which = nullptr) const;
    std::vector<Placed<HitArea>> HitAreas() const;
    /// Every running Root.
    std::vector<Ref<Root>> Roots() const;

private:
    std::vector<Ref<Root>> roots_;
};

}  // namespace engine::ui
