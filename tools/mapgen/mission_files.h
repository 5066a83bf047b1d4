#pragma once

#include <string>

#include "tools/mapgen/map_description.h"

/// The three texts under "config/mission/" from which the simulation knows a map.
namespace mapgen {

std::string GrassGrid(const MapDescription& map);
/// Where the centre of a unit may be.
std::string UnitMesh(const MapDescription& map);
/// Where a projectile may be. It covers the unit mesh.
std::string EffectMesh(const MapDescription& map);

}  // namespace mapgen
