#include "game/data/tables/table_source.h"

#include <fstream>
#include <iterator>

#include "engine/core/assets.h"

namespace game {

TableSource PackagedTables() {
    return [](const std::string& name) { return engine::Assets::Read("config/" + name, ".txt"); };
}

TableSource TablesInFolder(std::string folder) {
    return [folder = std::move(folder)](const std::string& name) -> std::optional<std::string> {
        std::ifstream file(folder + "/" + name + ".txt", std::ios::binary);
        if (!file) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
}

}  // namespace game
