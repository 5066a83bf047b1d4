/*
 * Checks that UnguessableText keeps to its alphabet and length and takes nothing from the seed of
 * Random.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

TEST(UnguessableText, DrawsEveryLetterOfItsAlphabetAndNoOther) {
    constexpr std::string_view kAlphabet = "0123456789abcdef";
    // At 4096 draws from 16 letters, about 256 each, a missing letter is no accident.
    const std::string text = UnguessableText(kAlphabet, 4096);
    ASSERT_EQ(text.size(), 4096u);
    EXPECT_EQ(std::set<char>(text.begin(), text.end()), std::set<char>(kAlphabet.begin(), kAlphabet.end()));

    EXPECT_EQ(UnguessableText("x", 3), "xxx");
    EXPECT_EQ(UnguessableText(kAlphabet, 0), "");
}

TEST(UnguessableText, DoesNotFollowTheDecorationSeed) {
    Random::Seed(7);
    const std::string first = UnguessableText("0123456789abcdef", 24);
    // A text drawn from Random would repeat after this.
    Random::Seed(7);
    EXPECT_NE(UnguessableText("0123456789abcdef", 24), first);
}

}  // namespace
}  // namespace engine
