#include "engine/core/ascii_case.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AsciiCase, LowersOnlyTheLettersAToZ) {
    EXPECT_EQ(AsciiLower("Content-TYPE: Text/HTML"), "content-type: text/html");
    // Neighbours of the capitals, and the two bytes of a UTF-8 "Ä", are no letters to lower.
    EXPECT_EQ(AsciiLower("@[\\]^_\xC3\x84"), "@[\\]^_\xC3\x84");
}

TEST(AsciiCase, ComparesButForTheCaseOfLetters) {
    struct Case {
        std::string_view a, b;
        bool same;
    };
    for (const Case& c : {
             Case{"Content-Type", "content-TYPE", true},
             Case{"", "", true},
             Case{"Content-Type", "Content-Typ", false},
             Case{"Content", "Content-Type", false},
             // One bit apart, as each capital is from its small letter, but no pair of cases.
             Case{"@", "`", false},
             Case{"[", "{", false},
             Case{"\xC3\x84", "\xC3\xA4", false},
         }) {
        EXPECT_EQ(SameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameIgnoringCase(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

}  // namespace
}  // namespace engine
