/*
 * Finds a model's collision radius in its XML action script. `BodyRadius` by model name reads the
 * script and passes its `unit` node to the other overload; a missing script, a missing attribute
 * or a bad number all end in `kDefaultBodyRadius`.
 */
#include "game/units/body_radius.h"

#include <pugixml.hpp>
#include <stdexcept>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/parse_number.h"

namespace game {

std::string ActionScriptPath(const std::string& model) { return "unit/" + model + "/" + model; }

// The node returned points into `document`, so the caller owns the document and must keep it alive
// while using the node. On failure the node is empty.
pugi::xml_node ReadActionScript(const std::string& model, pugi::xml_document& document) {
    const std::string path = ActionScriptPath(model);
    const std::optional<std::string> text = engine::Assets::Read(path, ".xml");
    // A document that breaks off keeps what came before the fault, which is not to be taken for the script.
    const pugi::xml_node root =
        text && document.load_buffer(text->data(), text->size()) ? document.child("unit") : pugi::xml_node();
    if (!root) engine::Log::Error("the action script {} is missing or malformed", path);
    return root;
}

// An empty node has no attributes, so a failed read takes the default as well. A malformed number
// is not handled here: callers of this overload must expect the exception.
int BodyRadius(const pugi::xml_node& unit) {
    const pugi::xml_attribute round = unit.attribute("round");
    return round ? engine::ParseNumber<int>(round.value()) : kDefaultBodyRadius;
}

int BodyRadius(const std::string& model) {
    pugi::xml_document document;
    try {
        return BodyRadius(ReadActionScript(model, document));
    } catch (const std::invalid_argument& error) {
        // One model's bad number is logged and costs only its own radius, so the unit can still be
        // built.
        engine::Log::Error("the action script {}: {}", ActionScriptPath(model), error.what());
        return kDefaultBodyRadius;
    }
}

}  // namespace game
