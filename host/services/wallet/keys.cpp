/*
 * Handles secp256k1 private keys, from parsing or seed derivation to Ethereum addresses and
 * personal-message signatures. A PrivateKey is range-checked as it is built, so the functions that
 * take one can rely on a valid scalar. Addresses and message hashes both go through Keccak256, and
 * curve operations share one context.
 */
#include "host/services/wallet/keys.h"

#include <cryptopp/keccak.h>
#include <openssl/crypto.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <secp256k1.h>
#include <secp256k1_recovery.h>

#include "engine/io/digest.h"

namespace Tavrin::Wallet {
namespace {

constexpr std::string_view kMasterHmacKey = "Bitcoin seed";  // The standard's own constant.
constexpr std::string_view kPersonalPrefix =
    "\x19"
    "Ethereum Signed Message:\n";
constexpr int kSignatureBase = 27;

/// One context for the process, blinded once against side channels. It lives until the process ends.
const secp256k1_context* Context() {
    // A function-local static is initialised once even when several threads arrive together; later
    // calls just return the pointer.
    static secp256k1_context* const context = [] {
        secp256k1_context* made = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
        std::array<unsigned char, 32> blinding{};
        if (RAND_bytes(blinding.data(), static_cast<int>(blinding.size())) == 1 &&
            secp256k1_context_randomize(made, blinding.data()) != 1)
            throw std::runtime_error("the signing context could not be blinded");
        return made;
    }();
    return context;
}

}  // namespace

PrivateKey::PrivateKey(std::span<const std::uint8_t, 32> bytes) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
    if (secp256k1_ec_seckey_verify(Context(), bytes_.data()) != 1) {
        // A constructor that throws never reaches its own destructor, so the copied bytes are
        // wiped here.
        OPENSSL_cleanse(bytes_.data(), bytes_.size());
        throw KeyError("a private key must lie between 1 and the curve's order");
    }
}

PrivateKey PrivateKey::FromHex(std::string_view hex) {
    if (hex.starts_with("0x") || hex.starts_with("0X")) hex.remove_prefix(2);
    // Exactly 64 digits remain after the optional prefix, which keeps each two-digit slice below
    // in range.
    if (hex.size() != 64) throw KeyError("a private key is 64 hexadecimal digits");
    std::array<std::uint8_t, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Byte `i` comes from digits 2i and 2i+1, so byte 3 reads digits 6 and 7.
        const std::optional<unsigned char> byte = engine::io::ByteFromHex(hex.substr(2 * i, 2));
        if (!byte) {
            OPENSSL_cleanse(bytes.data(), bytes.size());
            throw KeyError("a private key is 64 hexadecimal digits");
        }
        bytes[i] = *byte;
    }
    PrivateKey key(bytes);
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return key;
}

// OPENSSL_cleanse is used because a compiler may drop an ordinary overwrite of memory that is
// about to go away.
PrivateKey::~PrivateKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

std::string PrivateKey::Hex() const { return engine::io::ToHex(bytes_); }

MasterKey MasterKeyFromSeed(std::span<const std::uint8_t> seed) {
    std::array<std::uint8_t, 64> digest{};
    unsigned int length = 0;
    if (!HMAC(EVP_sha512(), kMasterHmacKey.data(), static_cast<int>(kMasterHmacKey.size()), seed.data(),
              seed.size(), digest.data(), &length))
        throw std::runtime_error("the master key could not be derived");
    // Wipes the digest on every way out from here, including when the PrivateKey constructor
    // rejects the first half.
    struct Wipe {
        std::array<std::uint8_t, 64>& bytes;
        ~Wipe() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    } wipe{digest};
    // The 64-byte HMAC-SHA512 output splits in two: bytes 0 to 31 become the key and 32 to 63 the
    // chain code.
    MasterKey master{PrivateKey(std::span(digest).first<32>()), {}};
    std::copy(digest.begin() + 32, digest.end(), master.chain_code.begin());
    return master;
}

Hash Keccak256(std::span<const std::uint8_t> bytes) {
    Hash hash{};
    // Ethereum uses the original Keccak padding; the standardised SHA3-256 pads differently and
    // would give other hashes and addresses.
    CryptoPP::Keccak_256 keccak;
    keccak.CalculateDigest(hash.data(), bytes.data(), bytes.size());
    return hash;
}

Hash Keccak256(std::string_view text) {
    return Keccak256(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string AddressOf(const PrivateKey& key) {
    secp256k1_pubkey public_key;
    if (secp256k1_ec_pubkey_create(Context(), &public_key, key.bytes().data()) != 1)
        throw KeyError("no public key for this private key");
    // The uncompressed form is one format byte followed by two 32-byte coordinates, 65 bytes in
    // all.
    std::array<std::uint8_t, 65> serialized{};
    std::size_t length = serialized.size();
    secp256k1_ec_pubkey_serialize(Context(), serialized.data(), &length, &public_key,
                                  SECP256K1_EC_UNCOMPRESSED);
    const Hash hash = Keccak256(std::span(serialized).subspan(1));  // Without the format byte.
    // The last 20 of the hash's 32 bytes make 40 digits, so the address is 42 characters long with
    // "0x".
    return "0x" + engine::io::ToHex(std::span(hash).last(20));
}

Hash PersonalMessageHash(std::string_view message) {
    // The length is written in decimal and counts bytes, not characters: "hello" puts "5" before
    // the text, and an "é" in UTF-8 counts as 2.
    return Keccak256(std::string(kPersonalPrefix) + std::to_string(message.size()) + std::string(message));
}

std::string SignPersonalMessage(const PrivateKey& key, std::string_view message) {
    const Hash hash = PersonalMessageHash(message);
    secp256k1_ecdsa_recoverable_signature signature;
    // The library's deterministic nonce; its signatures always have s in the lower half.
    if (secp256k1_ecdsa_sign_recoverable(Context(), &signature, hash.data(), key.bytes().data(), nullptr,
                                         nullptr) != 1)
        throw KeyError("the message could not be signed with this key");
    std::array<std::uint8_t, 65> compact{};
    int recovery = 0;
    secp256k1_ecdsa_recoverable_signature_serialize_compact(Context(), compact.data(), &recovery, &signature);
    // The first 64 bytes hold r and s; the last is the recovery number plus 27, so 0 gives 27 and
    // 1 gives 28. The whole becomes 130 digits after "0x".
    compact[64] = static_cast<std::uint8_t>(kSignatureBase + recovery);
    return "0x" + engine::io::ToHex(compact);
}

}  // namespace Tavrin::Wallet
