/*
 * Lists a folder recursively, packs the list into a ZIP and unpacks one again. CompressDir does
 * all its work within the call, while DecompressDir is a routine that yields after each entry.
 * Both call finish only if nothing has thrown.
 */
#include "game/shell/archive.h"

#include <filesystem>

#include "engine/io/zip_archive.h"
#include "game/net/proto/compression.h"

namespace game::utils {
namespace {

// Callers pass the index of the entry just handled, so four entries report 0, 0.25, 0.5 and 0.75;
// the end is signalled by finish. They call it only inside their loops, so count is never 0.
float Fraction(size_t done, size_t count) { return static_cast<float>(done) / static_cast<float>(count); }

}  // namespace

void GetFiles(const std::string& folder, std::vector<std::string>& list) {
    std::vector<std::string> sub_folders;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path();
        // The suffixes are matched against the whole path, so "server.txt" is skipped just like
        // "ver.txt".
        if (entry.is_directory()) {
            sub_folders.push_back(path);
        } else if (!path.ends_with(".meta") && !path.ends_with("ver.txt")) {
            list.push_back(path);
        }
    }
    for (const std::string& sub_folder : sub_folders) GetFiles(sub_folder, list);
}

void CompressDir(const std::string& folder, const std::string& archive, const ArchiveProgress& progress,
                 const std::function<void()>& finish) {
    std::vector<std::string> files;
    GetFiles(folder, files);
    engine::io::ZipWriter writer(archive);
    for (size_t index = 0; index < files.size(); ++index) {
        const std::string& file = files[index];
        // Makes the name relative: for folder "/data/ui", "/data/ui/img/a.png" is searched from
        // position 8, past the slash, giving "img/a.png".
        writer.AddFile(file.substr(file.find_first_not_of("/\\", folder.size())), file, std::nullopt, avg);
        progress(file, Fraction(index, files.size()));
    }
    writer.Finish();
    finish();
}

// Parameters are taken by value because the routine outlives the call that starts it.
engine::Routine DecompressDir(std::string archive, std::string folder, ArchiveProgress progress,
                              std::function<void()> finish) {
    const engine::io::ZipReader reader(archive);
    for (size_t index = 0; index < reader.entry_count(); ++index) {
        reader.Extract(index, folder);
        progress(reader.entry_name(index), Fraction(index, reader.entry_count()));
        co_await engine::NextFrame();
    }
    finish();
}

}  // namespace game::utils
