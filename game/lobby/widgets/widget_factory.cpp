/*
 * Indexes the panel's children by name at start and hands them out as clones, which Attach then
 * places and shows.
 */
#include "game/lobby/widgets/widget_factory.h"

namespace game {

void WidgetFactory::OnInit() {
    for (const Ref<Object>& model : object().children()) models_[model->name()] = model;
}

Ref<Object> WidgetFactory::CloneModel(std::string_view name) const {
    const auto model = models_.find(name);
    return model == models_.end() ? nullptr : &model->second->Clone();
}

// Gives the shared model itself, so a change made to it shows in every later clone.
Ref<Object> WidgetFactory::Model(std::string_view name) const {
    const auto model = models_.find(name);
    return model == models_.end() ? nullptr : model->second;
}

Object& Attach(Object& widget, Object& parent, Vec2 position) {
    widget.SetParent(parent);
    widget.SetLocalPosition({position, 0});
    widget.SetActive(true);
    return widget;
}

}  // namespace game
