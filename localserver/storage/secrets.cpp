#include "localserver/storage/secrets.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/io/digest.h"

namespace localserver {
namespace {

constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kCodeDigits = 32;
constexpr const char* kServerKeyFile = "server.key";

// About 16 MiB and a few hundredths of a second for each password.
constexpr std::uint64_t kScryptCost = 1 << 14;
constexpr std::uint64_t kScryptBlockSize = 8;
constexpr std::uint64_t kScryptLanes = 1;

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the system gives no random numbers");
    }
    return bytes;
}

std::string SaltedKey(std::string_view password, std::string_view salt) {
    std::string key(kKeySize, '\0');
    if (EVP_PBE_scrypt(password.data(), password.size(), reinterpret_cast<const unsigned char*>(salt.data()),
                       salt.size(), kScryptCost, kScryptBlockSize, kScryptLanes, /*maxmem=*/0,
                       reinterpret_cast<unsigned char*>(key.data()), key.size()) != 1) {
        throw std::runtime_error("a password could not be hashed");
    }
    return std::string(salt) + key;
}

}  // namespace

std::int32_t RandomBelow(std::int32_t bound) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, RandomBytes(sizeof bits).data(), sizeof bits);
    return static_cast<std::int32_t>(bits % static_cast<std::uint64_t>(bound));
}

std::string RandomCode() { return engine::io::Sha256Hex(RandomBytes(kKeySize)).substr(0, kCodeDigits); }

std::string LoadOrCreateServerKey(const std::string& folder) {
    const std::string path = (std::filesystem::path(folder) / kServerKeyFile).string();
    if (const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) {
        const std::string key = RandomBytes(kKeySize);
        const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
        ::close(fd);
        if (!written) {
            std::filesystem::remove(path);
            throw std::system_error(errno, std::generic_category(), "cannot write " + path);
        }
        return key;
    } else if (errno != EEXIST) {
        throw std::system_error(errno, std::generic_category(), "cannot make " + path);
    }
    std::ifstream in(path, std::ios::binary);
    std::string key((std::istreambuf_iterator<char>(in)), {});
    if (key.size() != kKeySize) {
        throw std::runtime_error(
            fmt::format("{} should hold a key of {} bytes; remove it to make a new one (every "
                        "launch token then starts a new player)",
                        path, kKeySize));
    }
    return key;
}

std::string KeyedHash(std::string_view key, std::string_view text) {
    return engine::io::HmacSha256Hex(key, text);
}

std::string HashPassword(std::string_view password) { return SaltedKey(password, RandomBytes(kSaltSize)); }

bool PasswordMatches(std::string_view password, std::string_view hash) {
    const std::string expected = SaltedKey(password, hash.substr(0, kSaltSize));
    return expected.size() == hash.size() && CRYPTO_memcmp(expected.data(), hash.data(), hash.size()) == 0;
}

}  // namespace localserver
