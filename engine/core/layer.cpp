/*
 * Turns the text of a data value into a Layer by exact, case-sensitive comparison, and hands other
 * text to `Data::Fail`.
 */
#include "engine/core/layer.h"

#include "engine/core/data.h"

namespace engine {

Layer ReadLayer(const Data& name) {
    const std::string text = name.As<std::string>();
    if (text == "Default") return Layer::kDefault;
    if (text == "UI") return Layer::kUi;
    if (text == "UIRole") return Layer::kUiRole;
    if (text == "UnitHide") return Layer::kUnitHide;
    name.Fail("unknown layer \"" + text + "\"");
}

}  // namespace engine
