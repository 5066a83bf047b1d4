#include "host/core/binary_extension.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>

#include "engine/io/digest.h"
#include "host/core/failures.h"

namespace Tavrin::BinaryExtension {
namespace {

constexpr std::size_t kBlock = 16;
constexpr std::size_t kZipBlock = 4096;
/// Asks zlib for a gzip header and trailer around the deflate stream.
constexpr int kGzipWindow = 15 + 16;

using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const EVP_CIPHER* EcbFor(std::size_t key_size) {
    switch (key_size) {
        case 16:
            return EVP_aes_128_ecb();
        case 24:
            return EVP_aes_192_ecb();
        case 32:
            return EVP_aes_256_ecb();
        default:
            throw std::invalid_argument("Specified key is not a valid size for this algorithm.");
    }
}

void CheckArguments(const Bytes& data, const Bytes& key, const Bytes& iv) {
    if (data.empty()) throw ArgumentNullException("video");
    if (key.empty()) throw ArgumentNullException("Key");
    if (iv.empty()) throw ArgumentNullException("IV");
}

Bytes Transform(const Bytes& data, const Bytes& key, bool encrypt) {
    Cipher context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_CipherInit_ex(context.get(), EcbFor(key.size()), nullptr, key.data(), nullptr, encrypt) != 1)
        throw std::runtime_error("the cipher could not start");
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    Bytes out(data.size() + kBlock);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) !=
            1 ||
        EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1)
        throw std::runtime_error("the cipher failed");
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return out;
}

}  // namespace

Bytes GetBytes(std::string_view text) { return {text.begin(), text.end()}; }
std::string GetString(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

std::string GetMd5(const Bytes& bytes) {
    try {
        return engine::io::Md5Hex({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    } catch (const std::exception& failure) {
        throw std::runtime_error(std::string("md5file() fail, error:") + failure.what());
    }
}

Bytes Zip(const Bytes& bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("the gzip stream could not start");
    Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("the gzip stream could not be written");
    return out;
}

Bytes Unzip(const Bytes& bytes) {
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindow) != Z_OK)
        throw std::runtime_error("the gzip stream could not start");
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    Bytes out;
    unsigned char block[kZipBlock];
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = block;
        stream.avail_out = kZipBlock;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            const std::string why = stream.msg ? stream.msg : "the gzip stream ends early";
            inflateEnd(&stream);
            throw std::runtime_error(why);
        }
        out.insert(out.end(), block, block + (kZipBlock - stream.avail_out));
    }
    inflateEnd(&stream);
    return out;
}

Bytes Encrypt(const Bytes& data, const Bytes& key, const Bytes& iv) {
    CheckArguments(data, key, iv);
    // ISO 10126: random filler, then the count of padding bytes; a whole block when the data fills its last.
    const std::size_t pad = kBlock - data.size() % kBlock;
    Bytes padded = data;
    padded.resize(data.size() + pad);
    if (pad > 1 && RAND_bytes(padded.data() + data.size(), static_cast<int>(pad - 1)) != 1)
        throw std::runtime_error("no random bytes for the padding");
    padded.back() = static_cast<unsigned char>(pad);
    return Transform(padded, key, true);
}

Bytes Decrypt(const Bytes& data, const Bytes& key, const Bytes& iv) {
    CheckArguments(data, key, iv);
    if (data.size() % kBlock != 0) throw std::invalid_argument("The input data is not a complete block.");
    Bytes plain = Transform(data, key, false);
    const std::size_t pad = plain.back();
    if (pad == 0 || pad > kBlock) throw std::invalid_argument("Padding is invalid and cannot be removed.");
    plain.resize(plain.size() - pad);
    return plain;
}

}  // namespace Tavrin::BinaryExtension
