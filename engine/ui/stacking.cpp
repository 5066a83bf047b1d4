/*
 * Lists the widgets or hit areas below the running roots, with the opacity, clip and order each
 * has where it stands. A Collector walks the trees, passing a Placement down that panels and
 * widgets adjust on the way, then sorts what it found by order. Drawing and hit areas share this
 * walk, so they agree on what lies above what.
 */
#include "engine/ui/stacking.h"

#include <algorithm>

#include "engine/core/component_cast.h"
#include "engine/core/world.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/widget.h"

namespace engine::ui {
namespace {

template <class T>
class Collector {
public:
    std::vector<Placed<T>> Collect(const std::vector<Ref<Root>>& roots,
                                   const std::function<bool(const Root&)>& which = nullptr) {
        for (const Ref<Root>& root : roots) {
            if (root && root->IsRunning() && (!which || which(*root))) Visit(root->object(), {});
        }
        // Stable, so components of equal order keep the order of the walk: parents before
        // children, earlier siblings before later ones.
        std::ranges::stable_sort(found_, {}, &Placement::order);
        return std::move(found_);
    }

private:
    // The placement is a copy, so changes reach the object's own components and descendants but
    // not its siblings. The panel goes first because its depth resets the widget depth, which a
    // widget on the same object may then set.
    void Visit(const Object& object, Placement placement) {
        if (const Panel* panel = Running<Panel>(object)) Enter(*panel, placement);
        if (const Widget* widget = Running<Widget>(object)) {
            placement.opacity *= widget->alpha();
            placement.order.widget_depth = widget->depth().value_or(placement.order.widget_depth);
        }
        for (int i = 0; i < object.component_count(); ++i) {
            T* component = ComponentCast<T>(&object.component(i));
            if (component && component->enabled()) found_.push_back({placement, component});
        }
        for (int i = 0; i < object.child_count(); ++i) {
            if (object.child(i).active()) Visit(object.child(i), placement);
        }
    }

    void Enter(const Panel& panel, Placement& placement) {
        placement.opacity *= panel.alpha();
        // The running number tells apart panels of equal depth: the one met later gets the higher
        // number. A panel without a depth stays in the order of what surrounds it.
        if (panel.depth()) placement.order = {*panel.depth(), ++panels_, 0};
        if (!panel.clips()) return;
        // Softness is scaled to interface units like the area, with abs because a mirrored object
        // has a negative scale. A nested clip narrows the area but keeps only its own softness.
        Clip clip{ToInterface(panel.object(), panel.window()),
                  panel.softness() * glm::abs(Vec2(panel.object().world_scale()))};
        if (placement.clip) clip.area = clip.area.Intersection(placement.clip->area);
        placement.clip = clip;
    }

    /// The object's first U, if enabled.
    template <class U>
    static const U* Running(const Object& object) {
        for (int i = 0; i < object.component_count(); ++i) {
            if (const U* component = ComponentCast<U>(&object.component(i)))
                return component->enabled() ? component : nullptr;
        }
        return nullptr;
    }

    std::vector<Placed<T>> found_;
    int panels_ = 0;
};

}  // namespace

Stacking& Stacking::Current() { return World::Current().Service<Stacking>(); }

void Stacking::AddRoot(Root& root) {
    // References to roots that are gone are dropped here, when the next one is added; until then
    // the walks skip them.
    std::erase(roots_, nullptr);
    roots_.emplace_back(root);
}

std::vector<Placed<Widget>> Stacking::Widgets(const std::function<bool(const Root&)>& which) const {
    return Collector<Widget>().Collect(roots_, which);
}

std::vector<Placed<HitArea>> Stacking::HitAreas() const { return Collector<HitArea>().Collect(roots_); }

std::vector<Ref<Root>> Stacking::Roots() const {
    std::vector<Ref<Root>> running;
    for (const Ref<Root>& root : roots_) {
        if (root && root->IsRunning()) running.push_back(root);
    }
    return running;
}

}  // namespace engine::ui
