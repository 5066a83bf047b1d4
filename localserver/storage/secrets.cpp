#include "localserver/storage/secrets.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/io/digest.h"
#include "engine/io/files.h"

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

[[noreturn]] void FailOn(const char* action, const std::string& path, int error) {
    throw std::system_error(error, std::generic_category(), fmt::format("cannot {} {}", action, path));
}

/// The key file's bytes, of which no more are read than one past a key: a larger file is as wrong as a short
/// one, whatever it claims to hold. Nothing when there is no such file.
std::optional<std::string> ReadKey(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        FailOn("read", path, errno);
    }
    std::string key(kKeySize + 1, '\0');
    std::size_t filled = 0;
    while (filled < key.size()) {
        const ssize_t count = ::read(fd, key.data() + filled, key.size() - filled);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            const int cause = errno;
            ::close(fd);
            FailOn("read", path, cause);
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    ::close(fd);
    key.resize(filled);
    return key;
}

/// A fresh key under `path`, whole on the disk before it takes the name, and the name on the disk before the
/// key is used: a power cut leaves no key or the whole one, never a short one that the stored hashes were
/// made with. Nothing when another start in the same folder named its own key first, which is the one to use.
std::optional<std::string> MakeKey(const std::string& folder, const std::string& path) {
    const std::string temporary = fmt::format("{}.{}.new", path, RandomCode());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) FailOn("make", temporary, errno);
    const std::string key = RandomBytes(kKeySize);
    const bool written = ::fchmod(fd, 0600) == 0 &&
                         ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
                         ::fsync(fd) == 0;
    const int write_error = errno;
    ::close(fd);
    // Unlike a rename, a link never replaces a key that is there already.
    const bool named = written && ::link(temporary.c_str(), path.c_str()) == 0;
    const int link_error = errno;
    ::unlink(temporary.c_str());
    if (!written) FailOn("write", temporary, write_error);
    if (!named && link_error == EEXIST) return std::nullopt;
    if (!named) FailOn("make", path, link_error);

    engine::io::SyncToDisk(folder);
    return key;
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
    std::optional<std::string> key = ReadKey(path);
    if (!key) key = MakeKey(folder, path);
    if (!key) key = ReadKey(path);
    if (!key || key->size() != kKeySize) {
        throw std::runtime_error(
            fmt::format("{} should hold a key of {} bytes; remove it to make a new one (every "
                        "launch token then starts a new player)",
                        path, kKeySize));
    }
    return *key;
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
