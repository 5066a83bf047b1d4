/*
 * Settles a window class's options at construction: the given path is completed once, so `name`
 * and `path` start out equal.
 */
#include "host/services/ui/ui_options.h"

#include "host/core/app_config.h"

namespace Tavrin::UI {

// `path` copies `name`, so `name` must stay declared ahead of it in the struct.
UIOptions::UIOptions(std::string path, std::int32_t layer)
    : name(Resolve(std::move(path), package_root())),
      path(name),
      layer(layer),
      _opened(Curve::kZero),
      _closed(Curve::kZero) {}

UIOptions::UIOptions(std::string path, UIDepth depth, int opened, int closed)
    : name(Resolve(std::move(path), package_root())),
      path(name),
      layer(static_cast<std::int32_t>(depth)),
      _opened(opened),
      _closed(closed) {}

std::string UIOptions::Resolve(std::string path, const std::string& package_root) {
    if (!path.ends_with(kExtension)) path += kExtension;
    // With the root "Pkg", "login" becomes "Pkg/login.prefab", while "Assets/login" only gains the
    // ending.
    if (!package_root.empty() && !path.starts_with("Resources") && !path.starts_with("Assets") &&
        !path.starts_with(package_root))
        path = package_root + "/" + path;
    return path;
}

std::string UIOptions::package_root() {
    const auto config = AppConfig::instance();
    return config ? config->gameOptions.packageRoot : std::string();
}

}  // namespace Tavrin::UI
