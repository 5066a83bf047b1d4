/*
 * Builds word filters from an in-memory t_prohibitword table and checks the masked text, the
 * yes-or-no verdict, and when changes to the word list take effect.
 */
#include "game/data/tables/dfa.h"

#include <gtest/gtest.h>

#include "tests/game/data/memory_tables.h"

namespace game {
namespace {

DFA Filter(const std::vector<std::string>& words) {
    DFA filter;
    filter.init(test::MemoryTables().AddRows("t_prohibitword", 2, words).source());
    return filter;
}

TEST(WordFilter, MasksEachKeywordAsTheScanMeetsIt) {
    // The first keyword to be completed wins, and the longer one if two end together. It is then
    // replaced throughout the text: in "xb ab" the scan meets "b" first, which gives "x*** a***",
    // while "ab b" meets "ab" first.
    const struct {
        std::vector<std::string> words;
        std::string text, masked;
    } cases[] = {
        {{"ab", "abc"}, "abcd", "***cd"},
        {{"bc", "abcd"}, "abcd", "a***d"},
        {{"b", "ab"}, "ab b", "*** ***"},
        {{"aab"}, "aaab", "a***"},
        {{"abcx", "bcy", "cz"}, "abcz", "ab***"},
        {{"*"}, "*", "***"},
        {{"笨蛋"}, "你是笨蛋吗", "你是***吗"},
        {{"ab"}, "AB", "AB"},
        {{"", "x"}, "abc", "abc"},
        {{"x"}, "", ""},
        {{"ab", "b"}, "abab bb", "****** ******"},
        {{"b", "ab"}, "xb ab", "x*** a***"},
        {{"*"}, "****", "************"},
    };
    for (const auto& [words, text, masked] : cases) {
        const DFA filter = Filter(words);
        EXPECT_EQ(filter.search(text), masked);
        EXPECT_EQ(filter.fei_fa(text), text != masked) << text;
    }
}

TEST(WordFilter, AKeywordThatItsOwnMaskContainsIsReplacedOnce) {
    const DFA filter = Filter({"**", "*"});
    // Rescanning the mask would never end or would grow the text; 100000 characters must give
    // exactly 300000.
    const std::string text(100000, '*');
    EXPECT_EQ(filter.search(text), std::string(3 * text.size(), '*'));
}

TEST(WordFilter, AnAddedKeywordWaitsForTheNextRebuild) {
    DFA filter = Filter({"old"});
    filter.add_keyword("new");
    // Deleting a word that is not in the list causes no rebuild, so "new" stays visible until
    // "old" is deleted.
    filter.delete_keyword("unknown");
    EXPECT_EQ(filter.search("old new"), "*** new");
    filter.delete_keyword("old");
    EXPECT_EQ(filter.search("old new"), "old ***");
}

}  // namespace
}  // namespace game
