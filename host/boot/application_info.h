#pragma once

namespace Tavrin::Application {

/// The launcher's own version, which the platform version service is asked about.
inline constexpr const char* version = "1.0";

}  // namespace Tavrin::Application
