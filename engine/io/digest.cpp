/*
 * Computes digests and HMACs with OpenSSL and CRC-32 with zlib, and converts between bytes and
 * hexadecimal text. MD5 and SHA-256 share one helper, and the signature of an object request is an
 * HMAC over text assembled here. A failure in OpenSSL becomes an IoError.
 */
#include "engine/io/digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <array>
#include <span>

#include "engine/io/io_error.h"

namespace engine::io {
namespace {

std::string DigestHex(const EVP_MD* algorithm, std::string_view bytes) {
    // Room for the longest digest that OpenSSL makes; `size` comes back as the true length, 16
    // bytes for MD5 and 32 for SHA-256, and only those are spelt out.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest;
    unsigned size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, algorithm, nullptr) != 1) {
        throw IoError(std::string("this system offers no ") + EVP_MD_name(algorithm));
    }
    return ToHex(std::span(digest).first(size));
}

}  // namespace

std::string ToHex(std::span<const unsigned char> bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        // For 0x3f the halves are 3 and 15, which give "3f".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xf];
    }
    return hex;
}

std::optional<unsigned char> ByteFromHex(std::string_view digits) {
    const auto value = [](char digit) {
        if (digit >= '0' && digit <= '9') return digit - '0';
        if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
        if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
        // Outside the range of a digit's value, so that the caller can tell it from the digit 0.
        return -1;
    };
    if (digits.size() != 2) return std::nullopt;
    const int high = value(digits[0]);
    const int low = value(digits[1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "3F" gives 3 and 15: 3 << 4 is 48, and 48 | 15 is 63.
    return static_cast<unsigned char>(high << 4 | low);
}

std::string Md5Hex(std::string_view bytes) { return DigestHex(EVP_md5(), bytes); }

std::uint32_t Crc32(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::string Sha256Hex(std::string_view bytes) { return DigestHex(EVP_sha256(), bytes); }

std::string HmacSha256Hex(std::string_view key, std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest;
    unsigned size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data(), &size)) {
        throw IoError("this system offers no HMAC-SHA256");
    }
    return ToHex(std::span(digest).first(size));
}

std::string SignObjectRequest(std::string_view secret, std::string_view method, std::string_view md5,
                              std::string_view date, std::string_view resource) {
    std::string text;
    // Each part ends its line, the last one too, and an empty part still leaves its line: "GET",
    // "", "d" and "/b/k" become "GET\n\nd\n/b/k\n". The receiver must build the same text, so
    // neither order nor line ends may change.
    for (const std::string_view part : {method, md5, date, resource}) (text += part) += '\n';
    return HmacSha256Hex(secret, text);
}

}  // namespace engine::io
