#pragma once

#include <cstdint>

namespace engine {

class Data;

/// Which cameras draw an object. Templates write "Default", "UI", "UIRole" and "UnitHide".
enum class Layer : std::uint8_t {
    kDefault,
    kUi,
    kUiRole,    ///< Models shown over the interface.
    kUnitHide,  ///< Drawn by no camera.
};

using LayerMask = std::uint32_t;

constexpr LayerMask MaskOf(Layer layer) { return 1u << static_cast<int>(layer); }

Layer ReadLayer(const Data& name);

}  // namespace engine
