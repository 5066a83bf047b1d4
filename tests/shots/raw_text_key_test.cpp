/*
 * Checks FindRawTextKey, which looks through a printed screen tree for a text key left where a
 * label should be. Short trees go through both it and the regular expression, which must agree; a
 * label of megabytes goes through the function alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

#include "tests/driver/game_test.h"

namespace test {
namespace {

/// What the tours asked of each screen before: a regular expression, which recurses once per character of a
/// label and so can only read short ones.
std::optional<std::string> ByExpression(const std::string& tree) {
    // The first form runs from a quote to the last key of letters, an underscore and exactly three
    // digits before the next quote or line end: "a_001 and b_002." yields "a_001 and b_002. The
    // second form is a whole label in lower case with underscores, closing quote included.
    static const std::regex kRawKey(R"("[^"\n]*\b[A-Za-z]+_[0-9]{3}\b|"[a-z]+(_[a-z0-9]+)+")");
    std::smatch key;
    if (!std::regex_search(tree, key, kRawKey)) return std::nullopt;
    // The match only points into the tree, so the text is copied out before returning.
    return key.str();
}

TEST(RawTextKey, FindsWhatTheExpressionFoundOnShortTrees) {
    const struct {
        const char* tree;
        std::optional<std::string> key;
    } cases[] = {
        {"Root\n  title \"Hall\"\n", std::nullopt},
        {"  title \"HallPanel_018\"\n", "\"HallPanel_018"},
        {"  title \"Press HallPanel_018 now\" [click]\n", "\"Press HallPanel_018"},
        {"  title \"a_001 and b_002.\"\n", "\"a_001 and b_002"},
        {"  title \"HallPanel_0181\"\n", std::nullopt},
        {"  title \"HallPanel_01\"\n", std::nullopt},
        {"  title \"xHall9_018\"\n", std::nullopt},
        {"  title \"Hall_018x\"\n", std::nullopt},
        {"  title \"2Hall_018\"\n", std::nullopt},
        {"  title \"\xE5\xA4\xA7Hall_018\"\n", "\"\xE5\xA4\xA7Hall_018"},
        {"  a \"Done\" then Hall_018\n", "\" then Hall_018"},
        {"  a \"multi\nHall_018\"\n", std::nullopt},
        {"  a \"task_title\"\n", "\"task_title\""},
        {"  a \"task_title_2\"\n", "\"task_title_2\""},
        {"  a \"task__title\"\n", std::nullopt},
        {"  a \"task_\"\n", std::nullopt},
        {"  a \"task1_title\"\n", std::nullopt},
        {"  a \"Task_title\"\n", std::nullopt},
        {"  a \"task title\"\n", std::nullopt},
        {"  a \"task_title\n", std::nullopt},
        {"  a \"\" b \"\"\n", std::nullopt},
        {"  a \"ok\" b \"x_y\"\n", "\"x_y\""},
    };
    for (const auto& [tree, key] : cases) {
        // The tree is printed on failure, as the cases have no names.
        EXPECT_EQ(FindRawTextKey(tree), key) << tree;
        EXPECT_EQ(ByExpression(tree), key) << tree << " (the expression)";
    }
}

// A label of about 200 KB overflowed the stack of the expression's search, and the tour died.
TEST(RawTextKey, ReadsALabelOfMegabytes) {
    // 4 << 20 is 4,194,304 letters, all in one label.
    const std::string words(4 << 20, 'w');
    const std::string plain = "Root\n  notice \"" + words + " snow.\"\n  tab \"Mail\" [click]\n";
    EXPECT_EQ(FindRawTextKey(plain), std::nullopt);
    const std::string keyed = "Root\n  notice \"" + words + " NoticePanel_004\"\n";
    // The answer holds the entire label up to the key's last digit, without the closing quote.
    EXPECT_EQ(FindRawTextKey(keyed), "\"" + words + " NoticePanel_004");
}

}  // namespace
}  // namespace test
