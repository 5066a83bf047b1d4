#pragma once

#include <string>

#include "engine/core/component.h"

namespace Tavrin::Avatar {

/// Lays the program's own window over the desktop once, as the scene that holds it loads: borderless, above
/// every other window and covering the screen. Where the window system cannot make it see-through or let
/// clicks pass, it says so once in the log.
class HyalineBackground final : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "HyalineBackground";

    void Load(const engine::Data& data) override;

    /// The title of the window to find.
    std::string strProduct;

private:
    void OnCreate() override;
};

}  // namespace Tavrin::Avatar
