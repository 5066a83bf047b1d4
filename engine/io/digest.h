#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::io {

/// Two lower-case hexadecimal digits a byte, the high half first.
std::string ToHex(std::span<const unsigned char> bytes);

/// The byte that exactly two hexadecimal digits spell, of either case, the high half first; nothing for any
/// other text, a sign or a blank among it.
std::optional<unsigned char> ByteFromHex(std::string_view digits);

/// 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

/// The CRC-32 of zip archives and PNG images, by which a package's description vouches for its bytes.
std::uint32_t Crc32(std::string_view bytes);

/// 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

/// HMAC-SHA256 of the bytes under the key, as 64 lower-case hexadecimal digits.
std::string HmacSha256Hex(std::string_view key, std::string_view bytes);

/// What an object-store request carries instead of its secret: the HMAC of the method, the body's MD5, the
/// date and the object's path ("/bucket/key"), one a line.
std::string SignObjectRequest(std::string_view secret, std::string_view method, std::string_view md5,
                              std::string_view date, std::string_view resource);

}  // namespace engine::io
