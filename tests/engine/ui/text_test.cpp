/*
 * Follows text from markup or plain characters to symbols, and from there to lines, shrunk or cut
 * to fit a box, first through the free functions and then through labels. With no font installed,
 * widths are simple sums: a Latin letter, a blank or an ellipsis takes half the font size, a
 * Chinese character all of it. A line is 1.2 font sizes high.
 */
#include "engine/core/utf8.h"
#include "engine/ui/label.h"
#include "tests/engine/ui/interface_test.h"

namespace engine::ui {
namespace {

using TextTest = InterfaceTest;

/// The text, with "*" for an emoticon and "|" wherever a new line starts.
std::string Printed(const TextLayout& layout) {
    std::u32string text;
    for (size_t i = 0; i < layout.symbols.size(); ++i) {
        // Lines run downwards, so a lower y means a new line. Blank lines in between would still
        // give a single bar.
        if (i > 0 && layout.symbols[i].position.y < layout.symbols[i - 1].position.y) text += U'|';
        text += layout.symbols[i].symbol.emoticon ? U'*' : layout.symbols[i].symbol.code;
    }
    return EncodeUtf8(text);
}

TEST_F(TextTest, OnlyWellFormedCodesLeaveTheText) {
    assets_.Write("ui/atlas/emoticon/907.svg", R"(<svg width="8" height="8"/>)");
    // A code with the wrong number of digits, a digit that is not hexadecimal, or an emoticon
    // without a picture stays in the text as typed. Surplus closing codes vanish. Two broken bytes
    // become two replacement characters.
    const std::pair<const char*, const char*> cases[] = {
        {"[ff0000]a[-]b", "ab"}, {"[-][-]a[00FF0080]", "a"},       {"[[ff0000]x]", "[x]"},
        {"[ff00]", "[ff00]"},    {"[gg0000][]a[", "[gg0000][]a["}, {"a[#907][#908][#]", "a*[#908][#]"},
        {"a\xff\xe4", "a��"},    {"[#../x]", "[#../x]"},
    };
    for (const auto& [markup, printed] : cases)
        EXPECT_EQ(Printed(LayOutText(ParseMarkup(markup), {})), printed);
}

TEST_F(TextTest, ColourCodesNest) {
    const std::vector<Symbol> symbols = ParseMarkup("[FF0000]a[00ff0000]b[-]c[-]d");
    ASSERT_EQ(symbols.size(), 4u);
    EXPECT_EQ(symbols[0].color, (Color{1, 0, 0, 1}));
    // The last two of eight digits are the alpha.
    EXPECT_EQ(symbols[1].color, (Color{0, 1, 0, 0}));
    EXPECT_EQ(symbols[2].color, symbols[0].color);
    // Once the last code is closed, a symbol has no colour of its own.
    EXPECT_EQ(symbols[3].color, std::nullopt);
}

TEST_F(TextTest, LinesBreakWhereAReaderExpects) {
    // A line holds six letters or three Chinese characters. Blanks stay at the end of the line
    // they follow, even past its width. A word too long for a line breaks before a capital inside
    // it if it can, and a full stop takes the character before it along to the next line.
    const std::pair<const char*, const char*> cases[] = {
        {"abc de", "abc de"},          {"abc def gh", "abc |def gh"},
        {"abcdefghi", "abcdef|ghi"},   {"a\nb", "a|b"},
        {"雪球大战", "雪球大|战"},     {"雪球大。", "雪球|大。"},
        {"abcdef   g", "abcdef   |g"}, {"SnowyOwlet", "Snowy|Owlet"},
        {"aSnowyOwl", "aSnowy|Owl"},   {"SNOWYOWL", "SNOWYO|WL"},
    };
    for (const auto& [text, printed] : cases) {
        EXPECT_EQ(Printed(LayOutText(ParsePlain(text), {.font_size = 20, .wrap_width = 60})), printed);
    }
    // A line takes at least one symbol, however narrow the width, so layout always gets to the end
    // of the text.
    EXPECT_EQ(LayOutText(ParsePlain("abc"), {.font_size = 20, .wrap_width = 1}).lines, 3);

    // A character is not left alone on a line when the line before it can spare one.
    const std::pair<const char*, const char*> stray_cases[] = {
        {"冲出门最后家", "冲出门最|后家"},
        {"冲出门最后家。", "冲出门最|后家。"},
        {"冲出门最后家\n雪", "冲出门最|后家|雪"},
        {"冲出门最后回家", "冲出门最后|回家"},
        // Nor is a number with the one character that it counts.
        {"冲出门最后1秒", "冲出门最|后1秒"},
        {"冲出门最后 1 秒", "冲出门最|后 1 秒"},
        {"冲出门最后12秒。", "冲出门最|后12秒。"},
    };
    // A line holds five Chinese characters. Six are split 4 + 2 and not 5 + 1, while seven can
    // stay 5 + 2.
    for (const auto& [text, printed] : stray_cases) {
        EXPECT_EQ(Printed(LayOutText(ParsePlain(text), {.font_size = 20, .wrap_width = 100})), printed);
    }

    // Nor is a word, while the line before it keeps two and the pair fits.
    const std::pair<const char*, const char*> word_cases[] = {
        {"ab cd ef gh ij kl?", "ab cd ef gh |ij kl?"},
        {"ab cd ef gh ij kl\nmn op", "ab cd ef gh |ij kl|mn op"},
        {"ab cd ef gh ij abcdefghijklmno", "ab cd ef gh ij |abcdefghijklmno"},
        {"abcdefg hijklm no", "abcdefg hijklm |no"},
    };
    // A line holds sixteen letters. In the third case "ij" and the long word would need eighteen,
    // so the word stays alone. In the last, moving "hijklm" down would leave a single word above.
    for (const auto& [text, printed] : word_cases) {
        EXPECT_EQ(Printed(LayOutText(ParsePlain(text), {.font_size = 20, .wrap_width = 160})), printed);
    }
}

TEST_F(TextTest, ALabelsSizeIsCurrentAfterEveryChange) {
    Object& screen = Build(R"({"name": "free", "Label": {"font_size": 20}},
                              {"name": "wrap", "Label": {"font_size": 20, "width": 50}},
                              {"name": "fit", "Label": {"font_size": 40, "size": [100, 40]}})");
    Label& free = screen.Get<Label>("free");
    free.SetText("[ff0000]abc def");
    // The colour code takes no width: seven symbols of 10, on one line of 24.
    EXPECT_EQ(free.size(), Vec2(70, 24));
    free.SetMaxWidth(50);
    EXPECT_EQ(free.size(), Vec2(30, 48));
    // Measures on one line, regardless of the maximum width set before.
    EXPECT_EQ(free.MeasureWidth("abc def"), 70);

    screen.Get<Label>("wrap").SetText("abc def");
    // A width given in the template stays the label's width, though the longest row is just 30.
    EXPECT_EQ(screen.Get<Label>("wrap").size(), Vec2(50, 48));

    Label& fit = screen.Get<Label>("fit");
    fit.SetText("abcdefgh");
    EXPECT_EQ(fit.size(), Vec2(100, 40));
    // Eight letters of 12.5 fill the 100. Two lines would have to be smaller, as 40 / 2.4 allows a
    // font size of less than 17.
    EXPECT_EQ(fit.printed_size().x, 100) << "one line at font size 25";
}

// Letters and blanks are 10 wide here. A text that never wraps keeps its blanks, as a typed one takes room.
TEST_F(TextTest, TheBlanksThatEndARowOfWrappedTextTakeNoWidth) {
    // A wrap width of 0 means no wrapping, and there the closing blank still counts.
    const std::tuple<const char*, float, float> cases[] = {
        {"abcde ", 50, 50},   {"ab   ", 50, 20}, {"abc  \nde", 50, 30},
        {"abc def ", 50, 30}, {"   ", 50, 0},    {"ab ", 0, 30},
    };
    for (const auto& [text, wrap, width] : cases) {
        const TextLayout layout = LayOutText(ParsePlain(text), {.font_size = 20, .wrap_width = wrap});
        EXPECT_EQ(layout.size.x, width) << '"' << text << '"';
    }
    const TextLayout centred =
        LayOutText(ParsePlain("ab  \nabcd"), {.font_size = 20, .wrap_width = 50, .alignment = 0.5f});
    // The widest row is 40, so the 20 of "ab" start at (40 - 20) / 2. Counting its blanks would
    // put it at 0.
    EXPECT_EQ(centred.symbols[0].position.x, 10) << "a row is centred on its letters";
}

TEST_F(TextTest, ACutTextKeepsItsFontSizeAndEndsWhatDoesNotFitInAnEllipsis) {
    // The ellipsis needs 10 of the 50, which leaves four letters or two Chinese characters. A
    // blank right before it is dropped, hence "abc…". With two lines, the cut comes at the end of
    // the second.
    const std::tuple<const char*, Vec2, const char*> cases[] = {
        {"abcde", {50, 24}, "abcde"},
        {"abcdefgh", {50, 24}, "abcd…"},
        {"abc defgh", {50, 24}, "abc…"},
        {"雪地里的小狐狸", {50, 24}, "雪地…"},
        {"abcdefgh", {50, 48}, "abcde|fgh"},
        {"abcdefghijklm", {50, 48}, "abcde|fghi…"},
        {"[ff0000]abcdefgh", {50, 24}, "abcd…"},
    };
    for (const auto& [text, box, printed] : cases) {
        const TextLayout layout = CutText(ParseMarkup(text), {.font_size = 20}, box);
        EXPECT_EQ(Printed(layout), printed) << text;
        EXPECT_EQ(layout.font_size, 20) << text;
    }
    const TextLayout coloured = CutText(ParseMarkup("[ff0000]abcdefgh"), {.font_size = 20}, {50, 24});
    EXPECT_EQ(coloured.symbols.back().symbol.color, (Color{1, 0, 0, 1})) << "the ellipsis goes on in colour";

    Object& screen =
        Build(R"({"name": "name", "Label": {"font_size": 20, "size": [50, 24], "overflow": "cut"}})");
    Label& name = screen.Get<Label>("name");
    name.SetText("abcdefgh");
    EXPECT_EQ(name.size(), Vec2(50, 24));
    EXPECT_EQ(name.printed_size(), Vec2(50, 24)) << "five letters' room at font size 20";
}

// Where the box would hold two lines of smaller letters, a name stays on one line all the same, and where it
// would need letters smaller than the label allows, it ends in an ellipsis at that size.
TEST_F(TextTest, ANameShrinksOntoOneLineWhereAWrappedTextWouldTakeTwo) {
    // Font sizes go down in whole steps: eleven symbols in 80 units would allow 14.5 and get 14.
    // At the smallest size of 16, nine letters of 8 and the ellipsis fill the 80 exactly.
    const std::tuple<const char*, float, const char*, float> cases[] = {
        {"雪雪雪雪雪雪雪雪", 0, "雪雪雪雪雪雪雪雪", 10},
        {"WWWWWWWWWWWWWWWW", 0, "WWWWWWWWWWWWWWWW", 10},
        {"abcd", 0, "abcd", 20},
        {"ab cd ef gh", 0, "ab cd ef gh", 14},
        {"ab cd ef gh", 12, "ab cd ef gh", 14},
        {"雪雪雪雪雪雪雪雪", 16, "雪雪雪雪…", 16},
        {"WWWWWWWWWWWWWWWW", 16, "WWWWWWWWW…", 16},
    };
    const Vec2 box(80, 30);
    for (const auto& [text, smallest, printed, font_size] : cases) {
        const TextLayout line = FitLine(ParsePlain(text), {.font_size = 20}, box, smallest);
        EXPECT_EQ(Printed(line), printed) << text << " down to " << smallest;
        EXPECT_EQ(line.font_size, font_size) << text << " down to " << smallest;
        EXPECT_LE(line.size.x, box.x) << text << " down to " << smallest;
    }
    // Two rows of four characters at size 12 are 48 wide and 28.8 high, which the box of 80 x 30
    // can hold.
    EXPECT_EQ(FitText(ParsePlain("雪雪雪雪雪雪雪雪"), {.font_size = 20}, box).lines, 2)
        << "without the rule the same box takes two lines";

    Object& screen = Build(R"({"name": "name", "Label": {"font_size": 20, "size": [80, 30], "pivot": "left",
                                                          "overflow": "shrink_to_line", "smallest_font_size": 12}})");
    Label& name = screen.Get<Label>("name");
    name.SetText("雪雪雪雪雪雪雪雪");
    EXPECT_EQ(name.size(), Vec2(80, 30));
    // Eight characters at size 12 would need 96 units, so the text is cut at this size rather than
    // shrunk further.
    EXPECT_EQ(name.printed_font_size(), 12);
    EXPECT_EQ(name.printed_size().y, 12 * kLineHeight) << "one line";
}

TEST_F(TextTest, KeysFollowTheTranslatorUntilCodeSetsAText) {
    Object& screen =
        Build(R"({"name": "a", "Label": {"key": "hello"}}, {"name": "b", "Label": {"key": "bye"}})");
    screen.Get<Label>("b").SetText("mine");
    // Setting the translator updates labels that exist already. "b" has lost its key to the text
    // set by code, but a new copy of the template has it again.
    Label::SetTranslator([](const std::string& key) { return "<" + key + ">"; });
    EXPECT_EQ(screen.Get<Label>("a").text(), "<hello>");
    EXPECT_EQ(screen.Get<Label>("b").text(), "mine");
    EXPECT_EQ(Templates::Instantiate("screen").Get<Label>("b").text(), "<bye>");
    // The translator is shared by all labels and would otherwise outlive this test. The checks
    // above are EXPECTs, which go on after a failure, so this line is still reached.
    Label::SetTranslator(nullptr);
}

}  // namespace
}  // namespace engine::ui
