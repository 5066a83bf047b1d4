#pragma once

#include <map>
#include <string>
#include <string_view>

#include "game/shell/prelude.h"

namespace game {

/// An invisible panel that is always there, and whose children are the models of widgets that other screens
/// ask for by name. Each widget comes inactive and without a parent, and is the caller's to Attach and
/// destroy.
class WidgetFactory : public BEventListener {
public:
    void OnInit() override;

protected:
    bool HasModel(std::string_view name) const { return models_.contains(name); }
    /// Empty when there is no such model.
    Ref<Object> CloneModel(std::string_view name) const;
    Ref<Object> Model(std::string_view name) const;

private:
    std::map<std::string, Ref<Object>, std::less<>> models_;
};

/// Shows a new widget at that place under `parent`.
Object& Attach(Object& widget, Object& parent, Vec2 position = {});

}  // namespace game
