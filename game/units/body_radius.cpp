#include "game/units/body_radius.h"

#include <pugixml.hpp>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace game {

int BodyRadius(const std::string& model) {
    constexpr int kDefaultRadius = 5000;
    const std::string path = "unit/" + model + "/" + model;
    const auto text = engine::Assets::Read(path, ".xml");
    pugi::xml_document script;
    if (!text || !script.load_buffer(text->data(), text->size())) {
        engine::Log::Warning("the action script {} is missing or malformed", path);
    }
    return script.child("unit").attribute("round").as_int(kDefaultRadius);
}

}  // namespace game
