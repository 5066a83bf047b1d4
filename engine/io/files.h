#pragma once

#include <string>
#include <string_view>

namespace engine::io {

/// The whole file. Throws IoError.
std::string ReadFile(const std::string& path);

/// Creates or replaces the file and its folders. A crash leaves the old or the new content, never a mixture.
/// Throws IoError.
void WriteFile(const std::string& path, std::string_view bytes);

}  // namespace engine::io
