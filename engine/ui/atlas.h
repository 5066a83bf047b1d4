#pragma once

#include <string>
#include <string_view>

#include "engine/ui/rect.h"

namespace engine::ui {

/// One SVG picture. It lives until the program ends.
struct SpriteArt {
    std::string path;
    std::string svg;
    Vec2 size{0, 0};  ///< Its natural size in interface units: the file's width and height.
    Edges border;     ///< The nine-slice borders: the file's `data-border`.

    bool sliced() const { return border.left + border.top + border.right + border.bottom > 0; }
};

/// The sprites in content/ui/atlas/<atlas>/<name>.svg, read when first asked for.
class Atlas {
public:
    /// Holds the shared look, and stands in for any atlas that lacks a sprite.
    static constexpr std::string_view kCommon = "common";

    /// Null when there is no such file. A malformed one is logged, once, and counts as missing.
    static const SpriteArt* Find(std::string_view atlas, std::string_view name);
    /// Looks in `atlas`, then in the common one.
    static const SpriteArt* FindOrCommon(std::string_view atlas, std::string_view name);
    static bool Has(std::string_view atlas, std::string_view name) { return Find(atlas, name) != nullptr; }

    /// The resource path, without the extension.
    static std::string PathOf(std::string_view atlas, std::string_view name);
    /// Throws an error that names `path`.
    static SpriteArt Parse(std::string path, std::string svg);
};

}  // namespace engine::ui
