#pragma once

#include <concepts>
#include <optional>
#include <string_view>

#include "game/shell/engine_names.h"

namespace game {

/// A parameter that names a widget: by its path below the panel, by its object, or by a component on it.
class WidgetTarget {
public:
    template <std::convertible_to<std::string_view> Text>
    WidgetTarget(const Text& path) : path_(path) {}
    WidgetTarget(Object& object) : object_(object) {}
    WidgetTarget(const Ref<Object>& object) : object_(object) {}
    WidgetTarget(const Component& component) : object_(component.object()) {}
    template <std::derived_from<Component> T>
    WidgetTarget(const Ref<T>& component) : object_(component ? &component->object() : nullptr) {}

    bool is_path() const { return path_.has_value(); }

    /// A path that leads nowhere throws; an empty reference stays empty.
    Ref<Object> Resolve(const Object& panel) const { return path_ ? panel.Child(*path_) : object_; }

private:
    std::optional<std::string_view> path_;
    Ref<Object> object_;
};

}  // namespace game
