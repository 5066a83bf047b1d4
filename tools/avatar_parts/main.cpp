// glimmock-avatar-parts DESCRIPTION FOLDER PACKAGES: writes the avatar editor's skeletons and parts. Each
// skeleton and each part's model becomes a package of the launcher's kind in PACKAGES, holding the
// description of its object tree under the package's own name; each part also gets a texture of its own with
// an icon. Beside them go the bone mapping and the list of published parts.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/color.h"
#include "engine/desktop/image_codec.h"
#include "tools/packer/package_maker.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kIconSize = 64;
/// The module that the avatar packages are listed under; the launcher never preloads it.
constexpr const char* kModule = "avatar";
constexpr const char* kPackageExtension = ".bundle";
/// The material resource of every part, which the editor finds again by its name when a part arrives.
constexpr const char* kPartMaterial = "material/avatar_part";

engine::Pixel ToPixel(const std::string& hex) {
    const auto color = engine::Color::FromHex(std::string_view(hex).substr(hex.starts_with('#') ? 1 : 0));
    if (!color) throw std::invalid_argument("not a colour: " + hex);
    const auto byte = [](float channel) { return static_cast<std::uint8_t>(std::lround(channel * 255)); };
    return {byte(color->r), byte(color->g), byte(color->b), byte(color->a)};
}

engine::Pixel Shade(engine::Pixel pixel, float factor) {
    const auto scale = [factor](std::uint8_t channel) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(channel * factor), 0L, 255L));
    };
    return {scale(pixel.r), scale(pixel.g), scale(pixel.b), pixel.a};
}

/// A toy-like cloth: the base colour, a little lighter towards the top, with the pattern laid over it.
engine::Image DrawTexture(const Json& entry, int size) {
    const engine::Pixel base = ToPixel(entry.at("base"));
    const engine::Pixel second = ToPixel(entry.value("second", std::string(entry.at("base"))));
    const std::string pattern = entry.value("pattern", "plain");
    const int count = entry.value("count", 4);
    engine::Image image(size, size);
    for (int y = 0; y < size; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            engine::Pixel pixel = Shade(base, 0.92f + 0.12f * v);
            if (pattern == "stripes" && static_cast<int>(v * static_cast<float>(count) * 2) % 2 == 1) {
                pixel = second;
            } else if (pattern == "dots") {
                const float cu = std::fmod(u * static_cast<float>(count), 1.0f) - 0.5f;
                const float cv = std::fmod(v * static_cast<float>(count), 1.0f) - 0.5f;
                if (cu * cu + cv * cv < 0.06f) pixel = second;
            } else if (pattern == "blush") {
                // Cheeks on either side of the front of a turned head.
                for (const float cheek : {0.36f, 0.64f}) {
                    const float du = (u - cheek) * 2.2f, dv = v - 0.44f;
                    if (du * du + dv * dv < 0.004f) pixel = second;
                }
            } else if (pattern == "sparkle") {
                const float du = u - 0.62f, dv = v - 0.62f;
                if (du * du + dv * dv < 0.012f) pixel = second;
            } else if (pattern != "plain" && pattern != "stripes") {
                throw std::invalid_argument("unknown texture pattern " + pattern);
            }
            image.at(x, y) = pixel;
        }
    }
    return image;
}

/// The texture as a round swatch with a night outline.
engine::Image DrawIcon(const engine::Image& texture) {
    engine::Image icon(kIconSize, kIconSize);
    const float middle = kIconSize / 2.0f;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const float distance =
                std::hypot(static_cast<float>(x) + 0.5f - middle, static_cast<float>(y) + 0.5f - middle);
            if (distance > middle - 1) continue;
            icon.at(x, y) = distance > middle - 5
                                ? ToPixel("#16294A")
                                : texture.at(x * texture.width / kIconSize, y * texture.height / kIconSize);
        }
    }
    return icon;
}

/// The bones of every character, from the rig of the game's own characters, so that their animations play.
/// Lists of one are made with Json::array: to some compilers a braced list of one JSON value is that value.
Json Skeleton(const Json& entry) {
    const double size = entry.value("size", 1.25);
    const Json face_scale = entry.value("face_scale", Json::array({1, 1, 1}));
    const auto bone = [](const char* name, Json position, Json children = Json::array()) {
        Json node{{"name", name}, {"position", std::move(position)}};
        if (!children.empty()) node["children"] = std::move(children);
        return node;
    };
    Json face = bone("Face", {0, 0.34, 0}, {bone("Eyes", {0, 0, 0}), bone("Hat", {0, 0, 0})});
    face["scale"] = face_scale;
    const Json spine = bone(
        "Bip01 Spine1", {0, 0.12, 0},
        {bone("ArmL", {-0.2, 0.15, 0}),
         bone("ArmR", {0.2, 0.15, 0}, Json::array({bone("Bone001", {0, -0.33, 0})})),
         bone("Bip001 Neck", {0, 0.25, 0}, Json::array({bone("Head", {0, 0, 0}, Json::array({face}))}))});
    const Json pelvis = bone("Pelvis", {0, 0.43, 0},
                             {bone("LegL", {-0.115, -0.08, 0}), bone("LegR", {0.115, -0.08, 0}), spine});
    Json shadow{{"name", "shadow"},
                {"position", {0, 0.045, 0}},
                {"MeshRenderer",
                 {{"mesh",
                   {{"color", "#27508F50"},
                    {"shapes", Json::array({{{"shape", "disc"}, {"radius", 0.34}, {"segments", 16}}})}}},
                  {"material", {{"lit", false}, {"blend", "alpha"}, {"order", -3}}}}}};
    return {{"Animator", {{"controller", "anim/character"}}},
            {"children",
             {{{"name", "mesh"}},
              {{"name", "rig"},
               {"scale", size},
               {"children", {shadow, bone("Bip01", {0, 0, 0}, Json::array({pelvis}))}}}}}};
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    if (!(file << bytes)) throw std::runtime_error(path.string() + " cannot be written");
}

/// A package of one model, named like the model's file, for the package maker.
Json Package(const std::string& file) {
    return {{"name", file + kPackageExtension},
            {"version", 1},
            {"files",
             Json::array({{{"path", "Assets/Avatar/Models/" + file + ".json"}, {"from", file + ".json"}}})}};
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 4) throw std::invalid_argument("expected DESCRIPTION FOLDER PACKAGES");
    const Json description = Json::parse(std::ifstream(argv[1]), nullptr, true, /*ignore_comments=*/true);
    const std::filesystem::path folder = argv[2];
    const std::filesystem::path files = folder / "files" / "android";
    const std::filesystem::path models = folder / "models";
    std::filesystem::create_directories(files);
    std::filesystem::create_directories(models);
    const int size = description.value("texture_size", 256);

    Json packages = Json::array();
    for (const Json& skeleton : description.at("skeletons")) {
        const std::string file = skeleton.at("name");
        Write(models / (file + ".json"), Skeleton(skeleton).dump());
        packages.push_back(Package(file));
    }

    Json bones = Json::array();
    for (const Json& entry : description.at("bones"))
        bones.push_back({{"location_path", entry.at("bone")}, {"position_type", entry.at("slot")}});
    Write(folder / "bones.json", bones.dump());

    Json published = Json::array();
    for (const Json& part : description.at("parts")) {
        const std::string file = part.at("file");
        Json model{{"SkinnedMeshRenderer",
                    {{"mesh", {{"shapes", part.at("shapes")}}}, {"material", kPartMaterial}}}};
        Write(models / (file + ".json"), model.dump());
        packages.push_back(Package(file));
        const engine::Image texture = DrawTexture(part.at("texture"), size);
        Write(files / (file + ".png"), engine::desktop::EncodePng(texture));
        Write(files / (file + "_icon.png"), engine::desktop::EncodePng(DrawIcon(texture)));
        published.push_back({{"file", file},
                             {"element", part.at("slot")},
                             {"name", part.at("name")},
                             {"model_name", part.at("group")}});
    }
    Write(folder / "parts.json", published.dump(1));
    const Json modules{{"modules", Json::array({{{"module", kModule}, {"packages", packages}}})}};
    Write(folder / "packages.json", modules.dump(1));
    packer::MakePackages(folder / "packages.json", models, argv[3]);
    Write(folder / "parts.stamp", "");
} catch (const std::exception& error) {
    std::fprintf(stderr, "glimmock-avatar-parts: %s\n", error.what());
    return 1;
}
