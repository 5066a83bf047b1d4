/*
 * Looks up SVG pictures by atlas and name and keeps each outcome for the rest of the run. A first
 * lookup goes from Find through Read to Parse, which throws at the first check that fails; Read
 * logs that error and returns no picture. Misses are kept too, so a bad or absent file is tried
 * once per path.
 */
#include "engine/ui/atlas.h"

#include <fmt/core.h>

#include <cmath>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace engine::ui {
namespace {

// Limits both the sides of a picture and the attribute values of its gradients.
constexpr float kLargestSide = 16384;

/// From one number, "horizontal vertical" or "left top right bottom".
std::optional<Edges> ParseBorder(const char* text) {
    std::istringstream words(text);
    std::vector<float> n;
    for (float number = 0; words >> number;) {
        if (number < 0) return std::nullopt;
        n.push_back(number);
    }
    // A word that is not a number stops the loop before the end of the text, so eof() is what
    // rejects it.
    if (!words.eof() || n.size() == 3 || n.size() > 4) return std::nullopt;
    if (n.empty()) return Edges();
    // The index wraps round to fill missing sides: "8 4" gives left 8, top 4, right 8, bottom 4.
    return Edges{n[0], n[1 % n.size()], n[2 % n.size()], n[3 % n.size()]};
}

/// The rasteriser reads out of bounds for a gradient whose coordinates overflow.
bool IsRunawayGradient(pugi::xml_node node) {
    if (!std::string_view(node.name()).ends_with("Gradient")) return false;
    for (const pugi::xml_attribute attribute : node.attributes()) {
        if (std::abs(attribute.as_double()) > kLargestSide) return true;
    }
    return false;
}

std::optional<SpriteArt> Read(const std::string& path) {
    try {
        if (std::optional<std::string> svg = Assets::Read(path, ".svg"))
            return Atlas::Parse(path, std::move(*svg));
    } catch (const ContentError& error) {
        Log::Error("{}", error.what());
    }
    return std::nullopt;
}

}  // namespace

const SpriteArt* Atlas::Find(std::string_view atlas, std::string_view name) {
    static std::map<std::string, std::optional<SpriteArt>> known;
    // Map entries stay where they are as others are added, so the pointers returned below remain
    // valid. An empty name gets an entry but no read.
    const auto [entry, is_new] = known.try_emplace(PathOf(atlas, name));
    if (is_new && !name.empty()) entry->second = Read(entry->first);
    return entry->second ? &*entry->second : nullptr;
}

const SpriteArt* Atlas::FindOrCommon(std::string_view atlas, std::string_view name) {
    const SpriteArt* own = Find(atlas, name);
    return own ? own : Find(kCommon, name);
}

std::string Atlas::PathOf(std::string_view atlas, std::string_view name) {
    return fmt::format("ui/atlas/{}/{}", atlas, name);
}

SpriteArt Atlas::Parse(std::string path, std::string svg) {
    const auto require = [&path](bool holds, std::string_view problem) {
        if (!holds) throw ContentError(fmt::format("{}.svg: {}", path, problem));
    };
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(svg.data(), svg.size());
    require(parsed, parsed.description());

    const pugi::xml_node root = document.child("svg");
    // A missing attribute reads as 0 and so fails the lower bound below.
    const Vec2 size(root.attribute("width").as_float(), root.attribute("height").as_float());
    require(size.x >= 1 && size.y >= 1 && size.x <= kLargestSide && size.y <= kLargestSide,
            "the svg element needs a width and a height");
    require(!root.find_node(IsRunawayGradient), "a gradient lies far outside the picture");
    const std::optional<Edges> border = ParseBorder(root.attribute("data-border").value());
    require(border.has_value(), "data-border takes one, two or four numbers");
    require(border->left + border->right <= size.x && border->top + border->bottom <= size.y,
            "data-border is larger than the picture");
    // The checks above quote `path` by reference, so it may be moved from only after the last of
    // them.
    return {std::move(path), std::move(svg), size, *border};
}

}  // namespace engine::ui
