// glimmock-synth DESCRIPTION FOLDER: writes FOLDER/<name>.wav for every sound of the description.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "tools/synth/synthesiser.h"

namespace {

// The parent folder is made first, so a sound named "ui/click" lands in a subfolder.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // The flush pushes the buffered bytes out before the state is tested; otherwise a full disk
    // could show only when the stream closes, where nobody looks.
    if (!(file << bytes << std::flush)) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: glimmock-synth DESCRIPTION FOLDER\n";
        return 2;
    }
    // Tells the error message what was under way: the description alone while it is parsed, then
    // the description and the sound.
    std::string place = argv[1];
    try {
        const auto description = nlohmann::json::parse(std::ifstream(argv[1]));
        for (const auto& [name, sound] : description.at("sounds").items()) {
            place = std::string(argv[1]) + ": " + name;
            WriteFile(std::filesystem::path(argv[2]) / (name + ".wav"),
                      synth::EncodeWav(synth::Synthesise(description, name)));
        }
    } catch (const std::exception& error) {
        std::cerr << place << ": " << error.what() << '\n';
        return 1;
    }
}
