#include "host/services/wallet/mnemonic.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/split.h"
#include "host/services/wallet/word_lists.h"

namespace Tavrin::Wallet {
namespace {

constexpr std::size_t kWordsPerList = 2048;
constexpr int kBitsPerWord = 11;
constexpr int kSeedRounds = 2048;
constexpr std::size_t kNewEntropyBytes = 16;
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

struct WordList {
    std::string_view language;
    std::vector<std::string_view> words;
    std::unordered_map<std::string_view, int> index;
};

const std::vector<WordList>& Lists() {
    static const std::vector<WordList> lists = [] {
        std::vector<WordList> built;
        for (const auto& [language, text] : WordListTexts()) {
            WordList list{language, {}, {}};
            for (std::string_view word : engine::Split(text, '\n')) {
                if (!word.empty() && word.back() == '\r') word.remove_suffix(1);
                if (!word.empty()) {
                    list.index.emplace(word, static_cast<int>(list.words.size()));
                    list.words.push_back(word);
                }
            }
            if (list.words.size() != kWordsPerList)
                throw std::logic_error("the " + std::string(language) +
                                       " mnemonic word list is not 2048 words");
            built.push_back(std::move(list));
        }
        return built;
    }();
    return lists;
}

const WordList& ListOf(std::string_view language) {
    for (const auto& list : Lists())
        if (list.language == language) return list;
    throw MnemonicError("no mnemonic word list for " + std::string(language));
}

bool Bit(std::span<const std::uint8_t> bytes, std::size_t index) {
    return bytes[index / 8] >> (7 - index % 8) & 1;
}

/// The entropy followed by as many bits of its SHA-256 as it has 32-bit words.
std::vector<std::uint8_t> WithChecksum(std::span<const std::uint8_t> entropy) {
    std::vector<std::uint8_t> bytes(entropy.begin(), entropy.end());
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256(entropy.data(), entropy.size(), digest.data());
    bytes.insert(bytes.end(), digest.begin(), digest.end());
    OPENSSL_cleanse(digest.data(), digest.size());
    return bytes;
}

bool ValidEntropySize(std::size_t bytes) { return bytes >= 16 && bytes <= 32 && bytes % 4 == 0; }

std::vector<std::string_view> SplitWords(std::string_view phrase) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at <= phrase.size()) {
        const std::size_t space = std::min(phrase.find(' ', at), phrase.find(kIdeographicSpace, at));
        const std::size_t end = std::min(space, phrase.size());
        if (end > at) words.push_back(phrase.substr(at, end - at));
        at = end + (end < phrase.size() && phrase[end] == ' ' ? 1 : kIdeographicSpace.size());
    }
    return words;
}

}  // namespace

std::vector<std::string> MnemonicFromEntropy(std::span<const std::uint8_t> entropy,
                                             std::string_view language) {
    if (!ValidEntropySize(entropy.size()))
        throw MnemonicError("mnemonic entropy must be 16 to 32 bytes, in fours");
    const WordList& list = ListOf(language);
    std::vector<std::uint8_t> bits = WithChecksum(entropy);
    const std::size_t count = entropy.size() * 8 * 33 / 32 / kBitsPerWord;
    std::vector<std::string> words;
    for (std::size_t word = 0; word < count; ++word) {
        int index = 0;
        for (int bit = 0; bit < kBitsPerWord; ++bit)
            index =
                index << 1 | static_cast<int>(Bit(bits, word * kBitsPerWord + static_cast<std::size_t>(bit)));
        words.emplace_back(list.words[static_cast<std::size_t>(index)]);
    }
    OPENSSL_cleanse(bits.data(), bits.size());
    return words;
}

std::vector<std::string> CreateMnemonic() {
    std::array<std::uint8_t, kNewEntropyBytes> entropy{};
    if (RAND_bytes(entropy.data(), static_cast<int>(entropy.size())) != 1)
        throw std::runtime_error("the system has no randomness for a new mnemonic");
    auto words = MnemonicFromEntropy(entropy);
    OPENSSL_cleanse(entropy.data(), entropy.size());
    return words;
}

std::vector<std::string> ReadMnemonic(std::string_view phrase) {
    const auto words = SplitWords(phrase);
    const std::size_t count = words.size();
    if (count < 12 || count > 24 || count % 3 != 0)
        throw MnemonicError("a mnemonic has 12, 15, 18, 21 or 24 words");
    const auto holds_all = [&](const WordList& list) {
        return std::all_of(words.begin(), words.end(),
                           [&](std::string_view word) { return list.index.contains(word); });
    };
    const auto& lists = Lists();
    const auto list = std::find_if(lists.begin(), lists.end(), holds_all);
    if (list == lists.end()) throw MnemonicError("the mnemonic has words of no known list");

    const std::size_t total_bits = count * kBitsPerWord;
    const std::size_t entropy_bytes = total_bits * 32 / 33 / 8;
    std::vector<std::uint8_t> bits((total_bits + 7) / 8, 0);
    for (std::size_t word = 0; word < count; ++word) {
        const int index = list->index.at(words[word]);
        for (int bit = 0; bit < kBitsPerWord; ++bit) {
            if (index >> (kBitsPerWord - 1 - bit) & 1) {
                const std::size_t at = word * kBitsPerWord + static_cast<std::size_t>(bit);
                bits[at / 8] |= static_cast<std::uint8_t>(0x80 >> (at % 8));
            }
        }
    }
    const auto expected = WithChecksum(std::span(bits).first(entropy_bytes));
    bool matches = true;
    for (std::size_t at = entropy_bytes * 8; at < total_bits; ++at)
        matches &= Bit(bits, at) == Bit(expected, at);
    OPENSSL_cleanse(bits.data(), bits.size());
    if (!matches) throw MnemonicError("the mnemonic's checksum does not match its words");
    return {words.begin(), words.end()};
}

Seed MnemonicToSeed(std::string_view phrase, std::string_view passphrase) {
    std::string joined;
    for (const auto& word : ReadMnemonic(phrase)) joined += (joined.empty() ? "" : " ") + word;
    std::string salt = "mnemonic" + std::string(passphrase);
    Seed seed{};
    const int done = PKCS5_PBKDF2_HMAC(
        joined.data(), static_cast<int>(joined.size()), reinterpret_cast<const unsigned char*>(salt.data()),
        static_cast<int>(salt.size()), kSeedRounds, EVP_sha512(), static_cast<int>(seed.size()), seed.data());
    OPENSSL_cleanse(joined.data(), joined.size());
    OPENSSL_cleanse(salt.data(), salt.size());
    if (done != 1) throw std::runtime_error("the seed of a mnemonic could not be derived");
    return seed;
}

}  // namespace Tavrin::Wallet
