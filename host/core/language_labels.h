#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/data.h"
#include "engine/ui/label.h"

namespace Tavrin {

/// Labels of a scene that show texts of the launcher's table, in the launcher's language, each by its number.
class LanguageLabels {
public:
    /// An object of label paths, below `root`, and their numbers; a missing label is the template's error.
    void Load(const engine::Object& root, const engine::Data& texts);
    void Remap(const engine::CloneMap& map);
    /// Gives each label that is still there its text.
    void Show() const;

private:
    std::vector<std::pair<engine::Ref<engine::ui::Label>, int>> labels_;
};

}  // namespace Tavrin
