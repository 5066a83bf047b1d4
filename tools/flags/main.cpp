// glimmock-flags DESCRIPTION FOLDER: draws the region flags, one SVG for each emblem on each cloth.

#include <fmt/os.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// The first placeholder takes the cloth's colour and the second the emblem's path data. The view
// box is centred on the origin, so an emblem is drawn around (0, 0). This is a format string: a
// literal brace added here must be doubled.
constexpr auto kFlag =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="72" height="52" viewBox="-36 -26 72 52">
  <rect x="-34" y="-24" width="68" height="48" rx="9" fill="{}" stroke="#16294A" stroke-width="4"/>
  <path d="M-28-13Q-28-18-23-18" fill="none" stroke="#FFF" stroke-opacity="0.5" stroke-width="3" stroke-linecap="round"/>
  <path d="{}" fill="#FFF" stroke="#FFF" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
)svg";

void Draw(const std::string& folder, const std::string& name, const std::string& cloth,
          const std::string& emblem) {
    auto file = fmt::output_file(fmt::format("{}/flag_{}.svg", folder, name));
    file.print(kFlag, cloth, emblem);
    // Closing by hand writes out what is still buffered and throws if that fails, so main can
    // report it; a destructor could not.
    file.close();
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 3) throw std::invalid_argument("expected DESCRIPTION FOLDER");
    const auto flags = nlohmann::json::parse(std::ifstream(argv[1]), nullptr, true, /*ignore_comments=*/true);
    std::filesystem::create_directories(argv[2]);
    // Pairs each emblem with each cloth: emblem "a" on cloth "b" becomes flag_a_b.svg.
    for (const auto& [emblem, path] : flags.at("emblems").items()) {
        for (const auto& [cloth, color] : flags.at("cloths").items())
            Draw(argv[2], emblem + "_" + cloth, color, path);
    }
    // This flag stands outside the pairing and brings its own cloth and emblem.
    Draw(argv[2], "none", flags.at("none").at("cloth"), flags.at("none").at("emblem"));
} catch (const std::exception& error) {
    fmt::print(stderr, "glimmock-flags: {}\n", error.what());
    return 1;
}
