#include "engine/ui/stacking.h"

#include <algorithm>
#include <concepts>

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
        std::ranges::stable_sort(found_, {}, &Placement::order);
        return std::move(found_);
    }

private:
    void Visit(const Object& object, Placement placement) {
        // One pass over the components, each cast to a kind at most once: the object's first panel and
        // first widget set how all that it holds is placed, wherever they come among its components.
        const Panel* panel = nullptr;
        const Widget* widget = nullptr;
        const size_t first_found = found_.size();
        for (int i = 0; i < object.component_count(); ++i) {
            Component& component = object.component(i);
            if (!panel) panel = ComponentCast<Panel>(&component);
            Widget* as_widget = nullptr;
            if (!widget || std::same_as<T, Widget>) {
                as_widget = ComponentCast<Widget>(&component);
                if (!widget) widget = as_widget;
            }
            T* found = nullptr;
            if constexpr (std::same_as<T, Widget>) {
                found = as_widget;
            } else {
                found = ComponentCast<T>(&component);
            }
            if (found && found->enabled()) found_.push_back({{}, found});
        }
        if (panel && panel->enabled()) Enter(*panel, placement);
        if (widget && widget->enabled()) {
            placement.opacity *= widget->alpha();
            placement.order.widget_depth = widget->depth().value_or(placement.order.widget_depth);
        }
        for (size_t i = first_found; i < found_.size(); ++i) static_cast<Placement&>(found_[i]) = placement;
        for (int i = 0; i < object.child_count(); ++i) {
            if (object.child(i).active()) Visit(object.child(i), placement);
        }
    }

    void Enter(const Panel& panel, Placement& placement) {
        placement.opacity *= panel.alpha();
        if (panel.depth()) placement.order = {*panel.depth(), ++panels_, 0};
        if (!panel.clips()) return;
        Clip clip{ToInterface(panel.object(), panel.window()),
                  panel.softness() * glm::abs(Vec2(panel.object().world_scale()))};
        if (placement.clip) clip.area = clip.area.Intersection(placement.clip->area);
        placement.clip = clip;
    }

    std::vector<Placed<T>> found_;
    int panels_ = 0;
};

}  // namespace

Stacking& Stacking::Current() { return World::Current().Service<Stacking>(); }

void Stacking::AddRoot(Root& root) {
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
