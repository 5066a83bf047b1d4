#pragma once

#include <string>
#include <string_view>

namespace engine::io {

/// 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

/// 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace engine::io
