// glimmock-mapgen <description.json> <asset root>: generates a map's files from its description.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "tools/mapgen/mission_files.h"
#include "tools/mapgen/scenery.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are, so the bytes do not depend on the platform.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // Flushing before the test brings out errors, such as a full disk, that buffering would hide
    // until the destructor.
    if (!(file << text).flush()) throw std::runtime_error("cannot write " + path.string());
}

// The description's file name without its extension names the map: "x.json" gives x.txt,
// x_nav.json, x_nav1.json and mesh/map/x.json. Reading the map comes before the first write, so a
// malformed fence, obstacle or thicket leaves the existing files untouched.
void Generate(const fs::path& description, const fs::path& root) {
    const auto file = nlohmann::json::parse(std::ifstream(description));
    const auto map = mapgen::MapDescription::Read(file);
    const std::string name = description.stem();
    const fs::path mission = root / "config/mission";
    Write(mission / (name + ".txt"), mapgen::GrassGrid(map));
    Write(mission / (name + "_nav.json"), mapgen::UnitMesh(map));
    Write(mission / (name + "_nav1.json"), mapgen::EffectMesh(map));
    Write(root / "mesh/map" / (name + ".json"), mapgen::SceneryMesh(map, file.at("scenery")).dump());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: glimmock-mapgen <description.json> <asset root>\n";
        return 2;
    }
    try {
        Generate(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::cerr << argv[1] << ": " << error.what() << '\n';
        return 1;
    }
}
