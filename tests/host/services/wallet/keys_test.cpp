/*
 * Checks the wallet code against fixed answers: phrases from entropy, seeds from phrases, a master
 * key from a seed, Keccak-256 digests, and an address and signature from a private key. The cases
 * share no state and can run in any order. Byte results pass through ToHex first, so the expected
 * values are lower-case hex text. Refusals are told apart by exception type: MnemonicError for
 * phrases and entropy, KeyError for private keys.
 */
#include "host/services/wallet/keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/io/digest.h"
#include "host/services/wallet/mnemonic.h"

namespace Tavrin::Wallet {
namespace {

// Takes two digits per byte and drops an odd last digit, as the loop needs i + 1 inside the text:
// "0a1" gives the single byte 0x0a. A pair such as "zz" makes std::stoi throw.
std::vector<std::uint8_t> FromHex(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Sixteen zero bytes are 128 bits; with 4 checksum bits that makes 132, or twelve words of 11
// bits. The checksum bits here are 0011, so the last word is number 3 of the list, counted from 0.
constexpr std::string_view kAbandonAbout =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";

TEST(Mnemonic, MatchesThePublishedVectors) {
    const std::vector<std::uint8_t> zeros(16, 0);
    const auto words = MnemonicFromEntropy(zeros);
    std::string phrase;
    for (const auto& word : words) phrase += (phrase.empty() ? "" : " ") + word;
    EXPECT_EQ(phrase, kAbandonAbout);
    EXPECT_EQ(
        engine::io::ToHex(MnemonicToSeed(kAbandonAbout, "TREZOR")),
        "c55257c360c07c72029aebc1b53c05ed0362ada38ead3e3e9efa3708e53495531f09a6987599d18264c1e1c92f2cf141630c"
        "7a3c4ab7c81b2f001698e7463b04");
    EXPECT_EQ(
        engine::io::ToHex(MnemonicToSeed(kAbandonAbout)),
        "5eb00bbddcf069084889a8ab9155568165f5c453ccb85e70811aaed6f6da5fc19a5ac40b389cd370d086206dec8aa6c43dae"
        "a6690f20ad3d8d48b2d2ce9e38e4");
    // 256 bits and 8 checksum bits make 264, or 24 words. The first 23 hold only entropy, so the
    // last word is the one that shows a wrong checksum.
    const std::vector<std::uint8_t> ones(32, 0xff);
    const auto longest = MnemonicFromEntropy(ones);
    ASSERT_EQ(longest.size(), 24u);
    EXPECT_EQ(longest.back(), "vote");
}

TEST(Mnemonic, NewPhrasesAreTwelveCheckedEnglishWords) {
    const auto first = CreateMnemonic();
    ASSERT_EQ(first.size(), 12u);
    std::string phrase;
    for (const auto& word : first) phrase += (phrase.empty() ? "" : " ") + word;
    EXPECT_EQ(ReadMnemonic(phrase), first);
    EXPECT_NE(CreateMnemonic(), first);
}

TEST(Mnemonic, RefusesMalformedPhrases) {
    // Each entry breaks one rule: no words, checksum bits of 0 where 3 is due, too few words, a
    // word off the list, and a capital letter.
    const std::string_view bad[] = {
        "",
        // Each long phrase runs over two lines.
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
        "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
        "abandon abandon",  // checksum
        "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
        "about",  // eleven words
        "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
        "abandon glimmock",
        "Abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
        "abandon about",
    };
    for (const auto phrase : bad) EXPECT_THROW(MnemonicToSeed(phrase), MnemonicError) << phrase;
    // 15 bytes are 120 bits, which is not a multiple of 32.
    EXPECT_THROW(MnemonicFromEntropy(std::vector<std::uint8_t>(15, 0)), MnemonicError);
}

TEST(Mnemonic, ReadsPhrasesOfOtherListsAndIdeographicSpaces) {
    const auto japanese = MnemonicFromEntropy(std::vector<std::uint8_t>(16, 0), "japanese");
    std::string phrase;
    // The separator is U+3000 in UTF-8. ReadMnemonic is not told the language, so it has to find
    // the list from the words.
    for (const auto& word : japanese) phrase += (phrase.empty() ? "" : "\xE3\x80\x80") + word;
    EXPECT_EQ(ReadMnemonic(phrase), japanese);
}

TEST(MasterKey, MatchesThePublishedVector) {
    const MasterKey master = MasterKeyFromSeed(FromHex("009e604a6e419cd6a010ed980eea3d8a"));
    EXPECT_EQ(master.key.Hex(), "e8fbcd77ff32d8be5dffe7cd951518340cae3a9a6acdbe9eeb7ee4f283f8348e");
    EXPECT_EQ(engine::io::ToHex(master.chain_code),
              "873dff81c02f525623fd1fe5167eac3a55a049de3d314bb42ee227ffed37d508");
}

TEST(Keccak, UsesTheOriginalPadding) {
    // An empty message leaves nothing but padding to hash, so this digest differs at once from
    // that of SHA3-256, which pads with another first byte.
    EXPECT_EQ(engine::io::ToHex(Keccak256("")),
              "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470");
    EXPECT_EQ(engine::io::ToHex(Keccak256("abc")),
              "4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45");
}

TEST(Keys, AddressAndPersonalSignatureMatchThePublishedExample) {
    const auto key =
        PrivateKey::FromHex("0x41722a621b64a7d76e3b1e1648d6c78fd7457b50260fd9d158f37c8ffd9ebfb4");
    EXPECT_EQ(AddressOf(key), "0x2c7536e3605d9c16a7a3d7b1898e529396a65c23");
    EXPECT_EQ(engine::io::ToHex(PersonalMessageHash("Some data")),
              "1da44b586eb0729ff70a73c326926f6ed5a25f5b056e7f47fbc6e58d86871655");
    const std::string signature = SignPersonalMessage(key, "Some data");
    // A whole signature can be compared only because the nonce is derived from the key and the
    // hash, not drawn at random.
    EXPECT_EQ(signature,
              "0xb91467e570a6466aa9e9876cbcd013baba02900b8979d43fe208a4a4f339f5fd6007e74cd82e037b800186422fc2"
              "da167c74"
              "7ef045e5d18a5f5d4300f8e1a0291c");
}

TEST(Keys, SignaturesKeepSInTheLowerHalf) {
    constexpr std::string_view kHalfOrder =
        "7fffffffffffffffffffffffffffffff5d576e7357a4501ddfe92f46681b20a0";
    const auto key =
        PrivateKey::FromHex("0x41722a621b64a7d76e3b1e1648d6c78fd7457b50260fd9d158f37c8ffd9ebfb4");
    // Without the lower-half rule about half of all signatures would break the bound, so 64
    // messages leave no room for luck.
    for (int i = 0; i < 64; ++i) {
        const std::string signature = SignPersonalMessage(key, "message " + std::to_string(i));
        // "0x" and 65 bytes: r at 2, s at 66, and the recovery byte at 130. Comparing s as text
        // works because both sides are 64 lower-case digits.
        ASSERT_EQ(signature.size(), 2u + 130u);
        EXPECT_LE(signature.substr(66, 64), kHalfOrder);
        EXPECT_TRUE(signature.ends_with("1b") || signature.ends_with("1c"));
    }
}

TEST(Keys, RefusesKeysOutsideTheCurve) {
    const std::string_view bad[] = {
        "0000000000000000000000000000000000000000000000000000000000000000",
        "fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141",  // the order itself
        "4c0883a69102937d6231471b5dbb6204fe5129617082792ae468d01a3f3623",    // short
        "zz0883a69102937d6231471b5dbb6204fe5129617082792ae468d01a3f362318",
    };
    for (const auto hex : bad) EXPECT_THROW(PrivateKey::FromHex(hex), KeyError) << hex;
    // The order less one is the largest key there is, so the bound is exact. The "0x" prefix may
    // be left out.
    EXPECT_NO_THROW(PrivateKey::FromHex("fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364140"));
}

}  // namespace
}  // namespace Tavrin::Wallet
