#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tavrin::Wallet {

/// A key outside the curve's range, or text that is not a key.
class KeyError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

using Hash = std::array<std::uint8_t, 32>;

/// A secp256k1 private key. Its bytes are wiped when it goes, and it has no text form but `Hex`.
class PrivateKey {
public:
    /// Refuses zero and anything not below the curve's order.
    explicit PrivateKey(std::span<const std::uint8_t, 32> bytes);
    /// 64 hexadecimal digits, with or without "0x".
    static PrivateKey FromHex(std::string_view hex);
    PrivateKey(const PrivateKey&) = default;
    PrivateKey& operator=(const PrivateKey&) = default;
    ~PrivateKey();

    const std::array<std::uint8_t, 32>& bytes() const { return bytes_; }
    /// 64 lower-case digits without "0x": for the caller that must hand the key on.
    std::string Hex() const;

private:
    std::array<std::uint8_t, 32> bytes_{};
};

/// The root of a hierarchical deterministic wallet, before any derivation path.
struct MasterKey {
    PrivateKey key;
    std::array<std::uint8_t, 32> chain_code;
};

/// HMAC-SHA512 of the seed under the standard key; a seed whose left half is no valid key is refused.
MasterKey MasterKeyFromSeed(std::span<const std::uint8_t> seed);

/// Keccak-256 with its original padding, as Ethereum hashes.
Hash Keccak256(std::span<const std::uint8_t> bytes);
Hash Keccak256(std::string_view text);

/// "0x" and 40 lower-case digits: the last 20 bytes of the hash of the uncompressed public key.
std::string AddressOf(const PrivateKey& key);

/// The hash that a personal message is signed under: the Ethereum prefix, the decimal length, the bytes.
Hash PersonalMessageHash(std::string_view message);

/// "0x" with r, s and v (27 or 28) of a recoverable signature of the personal message, s in the lower half.
std::string SignPersonalMessage(const PrivateKey& key, std::string_view message);

}  // namespace Tavrin::Wallet
