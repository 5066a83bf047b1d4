#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::BinaryExtension {

using Bytes = std::vector<unsigned char>;

/// UTF-8, without a byte-order mark.
Bytes GetBytes(std::string_view text);
std::string GetString(const Bytes& bytes);
/// 32 lower-case hexadecimal digits.
std::string GetMd5(const Bytes& bytes);

/// One gzip stream, and back.
Bytes Zip(const Bytes& bytes);
Bytes Unzip(const Bytes& bytes);

/// AES in ECB mode with ISO 10126 padding: the cipher text is one block longer than a whole number of blocks
/// of plain text. The iv must be given but ECB has no use for it. Empty data, key or iv fail, in that order.
Bytes Encrypt(const Bytes& data, const Bytes& key, const Bytes& iv);
/// Fails on a cipher text that is not whole blocks, on a wrong key length and on bad padding.
Bytes Decrypt(const Bytes& data, const Bytes& key, const Bytes& iv);

}  // namespace Tavrin::BinaryExtension
