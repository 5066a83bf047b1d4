#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Wallet {

/// A phrase that is not a mnemonic: unknown words, a wrong count or a checksum that does not match.
class MnemonicError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

using Seed = std::array<std::uint8_t, 64>;

/// The words of the entropy with its checksum: 16 bytes give 12 words, 32 give 24.
std::vector<std::string> MnemonicFromEntropy(std::span<const std::uint8_t> entropy,
                                             std::string_view language = "english");

/// Twelve English words from fresh system randomness.
std::vector<std::string> CreateMnemonic();

/// The words of a phrase, split at spaces, after checking them against the list that holds them all.
std::vector<std::string> ReadMnemonic(std::string_view phrase);

/// The seed of a checked phrase: PBKDF2-HMAC-SHA512 over 2048 rounds, salted with "mnemonic" + passphrase.
Seed MnemonicToSeed(std::string_view phrase, std::string_view passphrase = "");

}  // namespace Tavrin::Wallet
