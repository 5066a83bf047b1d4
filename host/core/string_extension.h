#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/image.h"
#include "host/core/action.h"

namespace Tavrin::StringExtension {

bool IsNullOrEmpty(const std::string& text);
/// Lower-case hexadecimal digests of the text's UTF-8 bytes.
std::string GetMd5(const std::string& text);
std::string Sha256(const std::string& text);

/// The class a keyword names ("string", "int", "bool"...); any other text gives the universal object class.
std::type_index GetTypeWithStringName(const std::string& keyword);

/// A whole address of the form name@host.domain, in any case.
bool IsValidEmail(const std::string& text);
/// `count` digits and capital letters drawn from a generator seeded by the clock and a call counter.
std::string GenerateCheckCode(int count);

/// "a/b/c/d.ab" -> "a/b/android/d.ab". Fails with fewer than two slashes.
std::string GetElementAssetBundlePath(const std::string& path);
std::string NormalPath(std::string path);
/// The part at `index` between slashes, after backslashes became slashes; empty outside the parts.
std::string GetFolder(const std::string& path, int index);

/// "#RRGGBB", "0xRRGGBBAA"... with the letter O read as a zero. Fails on fewer than six characters or
/// characters that are not hexadecimal.
engine::Color ToColor(const std::string& text);
/// One colour per comma-separated part; a part that does not begin with "0x" gives transparent black.
std::vector<engine::Color> ToColors(const std::string& text);

/// The text as a QR code of the quartile error correction, in the smallest version that holds it, at ten
/// pixels a module inside a light margin of four modules; drawn pixel for pixel, never smoothed. Throws when
/// the text is too long for any QR code.
std::shared_ptr<const engine::Image> GenericSprite(const std::string& text);

/// How many check codes have been made, process-wide.
inline std::int32_t rep = 0;

}  // namespace Tavrin::StringExtension
