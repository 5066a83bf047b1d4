/*
 * Checks how Config picks a text for the chosen language, what it returns when there is none, and
 * how Format fills a template.
 */
#include <gtest/gtest.h>

#include "tests/game/data/memory_tables.h"

namespace game {
namespace {

// Language n is read from column n + 1, and "##" becomes a line break. Without a text, t_lang
// yields an empty string, while the other two tables yield the key itself.
TEST(Texts, FollowTheLanguageAndFallBackByTable) {
    test::MemoryTables tables;
    for (const char* name : {"t_lang", "t_ui_label", "t_script_str"})
        tables.AddRows(name, 4, {"hi,你好,,one##two"});
    tables.AddRows("t_tips", 3, {"1,,hi"});

    tables.Load(Config::kEnglish);
    EXPECT_EQ(Config::get_t_ui_string("hi"), "one\ntwo");
    EXPECT_EQ(Config::get_t_tips()->desc, "one\ntwo");
    EXPECT_EQ(Config::get_t_lang("HI"), "");
    EXPECT_EQ(Config::get_t_script_str("HI"), "HI");

    tables.Load(Config::kSimplifiedChinese);
    EXPECT_EQ(Config::get_t_script_str("hi"), "你好");

    for (const int unknown_language : {3, -1}) {
        tables.Load(unknown_language);
        EXPECT_EQ(Config::get_t_lang("hi"), "");
        EXPECT_EQ(Config::get_t_ui_string("hi"), "hi");
    }
}

// Without a "%s" nothing is filled and the values are appended plainly. With one, a "%" and the
// character after it form a slot, even "%雪". Inserted text is not scanned again, and a "%" at the
// end stays.
TEST(Texts, FormatHighlightsWhatItFillsAndAppendsTheRest) {
    const struct {
        const char* temp;
        std::vector<FormatValue> values;
        const char* text;
    } cases[] = {
        {"a %s b", {100}, "a [F843E7]100[-] b"},
        {"%s %s", {"x"}, "[F843E7]x[-] %s"},
        {"%s %d!", {"5%s", 2.5, "z"}, "[F843E7]5%s[-] [F843E7]2.5[-]!z"},
        {"%d", {1, 2}, "%d12"},
        {"%s", {}, "%s"},
        {"%s 9%", {1, 2}, "[F843E7]1[-] 9%2"},
        {"%雪%s", {1, 2}, "[F843E7]1[-][F843E7]2[-]"},
        {"%s", {static_cast<const char*>(nullptr)}, "[F843E7][-]"},
    };
    for (const auto& [temp, values, text] : cases) EXPECT_EQ(Config::Format(temp, values), text);
}

}  // namespace
}  // namespace game
