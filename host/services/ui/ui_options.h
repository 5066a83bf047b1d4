#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/services/ui/easing_curves.h"

namespace Tavrin::UI {

/// The depths of the launcher's canvases; any other number makes a canvas of its own too.
enum class UIDepth : std::int32_t { Low = 0, Middle = 1, Top = 2, Waiting = 997, MsgBox = 998, Toast = 999 };

/// What a window class says of itself: its template and its depth, and the curves of its opening and closing
/// animations. A window class names them in a static `Options()`.
struct UIOptions {
    /// What a template's path ends with, in a window class's options.
    static constexpr std::string_view kExtension = ".prefab";

    UIOptions(std::string path, std::int32_t layer);
    UIOptions(std::string path, UIDepth depth, int opened = Curve::kZero, int closed = Curve::kZero);

    /// The template's path with ".prefab", below the package root unless it is below "Resources", "Assets" or
    /// the root already.
    static std::string Resolve(std::string path, const std::string& package_root);
    /// The launcher's package root, from its configuration; empty without one.
    static std::string package_root();

    std::string name;
    std::string path;
    std::int32_t layer;
    int _opened;
    int _closed;
};

}  // namespace Tavrin::UI
