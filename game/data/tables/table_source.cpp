/*
 * Reads a shipped table by adding the folder and ending to its name.
 */
#include "game/data/tables/table_source.h"

#include "engine/core/assets.h"

namespace game {

TableSource PackagedTables() {
    return [](const std::string& name) { return engine::Assets::Read("config/" + name, ".txt"); };
}

}  // namespace game
