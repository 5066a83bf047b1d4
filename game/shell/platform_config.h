#include "engine/core/launch_resets.h"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

/// The launch settings and the application's constants.
struct platform_config_common {
    static constexpr std::string_view version = "1.0";
    /// Base address of server.json and the update files; ends with a slash.
    static inline std::string m_common_url;
    /// The distribution channel; empty outside channel builds.
    static inline std::string m_platform;
    static inline bool m_debug = false;
    /// Selects the column of the text tables.
    static inline int32_t languageType = 0;
    /// There is a mouse and a keyboard; without them the battle is laid out for thumbs.
    static inline bool is_desktop = true;
    static constexpr int GameFrameRate = 30;
    static constexpr std::string_view AppName = "Glimmock";

    static constexpr int32_t kDefaultLanguage = 2;
    /// Used by a launch that names no base address.
    static inline std::string default_url = "http://127.0.0.1:8080/";
    /// Used by the development launcher.
    static inline std::string development_url = "http://127.0.0.1:8080/";

    /// The channel, the debug switch and the kind of device belong to the device and the build, not to a
    /// launch.
    static inline const bool kReset = engine::LaunchResets::Keep("platform_config_common", m_common_url,
                                                                 languageType, default_url, development_url);
};

}  // namespace game
