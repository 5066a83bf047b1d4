#include "localserver/storage/secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <stdexcept>

#include "engine/io/digest.h"

namespace localserver {
namespace {

constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kCodeDigits = 32;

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

std::string HashPassword(std::string_view password) { return SaltedKey(password, RandomBytes(kSaltSize)); }

bool PasswordMatches(std::string_view password, std::string_view hash) {
    const std::string expected = SaltedKey(password, hash.substr(0, kSaltSize));
    return expected.size() == hash.size() && CRYPTO_memcmp(expected.data(), hash.data(), hash.size()) == 0;
}

}  // namespace localserver
