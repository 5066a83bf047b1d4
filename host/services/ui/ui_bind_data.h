#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Tavrin::UI {

/// Objects of a template kept together for the content built on it; the launcher itself reads none of them.
/// A template names them by their paths below its object: `"UIBindData": {"data": ["icon", "frame/name"]}`.
class UIBindData : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "UIBindData";

    struct Bind {
        engine::Ref<engine::Object> gameObject;
    };

    /// A path that leads nowhere is the template's mistake, and says so.
    void Load(const engine::Data& data) override;
    void Remap(const engine::CloneMap& map) override;

    std::vector<Bind> data;
};

}  // namespace Tavrin::UI
