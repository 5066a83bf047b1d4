/*
 * Resolves the paths a template lists into object references, and passes those references through
 * the clone map when the template is copied.
 */
#include "host/services/ui/ui_bind_data.h"

#include "engine/core/data.h"
#include "engine/core/object.h"

namespace Tavrin::UI {

void UIBindData::Load(const engine::Data& settings) {
    // Loading again replaces the earlier list instead of adding to it.
    data.clear();
    for (const engine::Data& entry : settings["data"].Items()) {
        const auto path = entry.As<std::string>();
        const auto found = object().Find(path);
        if (!found) throw engine::ContentError("UIBindData of " + object().name() + ": no object at " + path);
        data.push_back({found});
    }
}

void UIBindData::Remap(const engine::CloneMap& map) {
    for (Bind& bind : data) map.Apply(bind.gameObject);
}

}  // namespace Tavrin::UI
