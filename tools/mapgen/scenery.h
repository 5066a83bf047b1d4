#pragma once

#include <nlohmann/json_fwd.hpp>

#include "tools/mapgen/map_description.h"

namespace mapgen {

/// The mesh of everything that stands on a map: its fence, obstacles and thickets where the simulation has
/// them, and the decoration that the description's "scenery" member asks for.
nlohmann::json SceneryMesh(const MapDescription& map, const nlohmann::json& scenery);

}  // namespace mapgen
