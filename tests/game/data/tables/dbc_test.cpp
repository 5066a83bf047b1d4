/*
 * Exercises dbc through in-memory files: a source function hands over the text, load_txt parses
 * it, and cells are then asked for by column and row. The first two lines of a file are headers,
 * so row 0 is the third line.
 */
#include "game/data/tables/dbc.h"

#include <gmock/gmock.h>

#include "tests/support/log_capture.h"

namespace game {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

dbc Read(const std::string& file) {
    // The source ignores the name it is asked for, so the name passed to load_txt matters only in
    // messages.
    dbc table([file](const std::string&) { return file; });
    table.load_txt("t_test");
    return table;
}

TEST(Dbc, ReadsCellsWhateverTheLineEnding) {
    // The second file adds a byte order mark and CRLF endings; neither may leak into the first or
    // last cell of a line.
    for (const char* file : {"a\tb\nA\tB\none{nn}two\t\n雪\t7\n",
                             "\xEF\xBB\xBF"
                             "a\tb\r\nA\tB\r\none{nn}two\t\r\n雪\t7\r\n"}) {
        const dbc table = Read(file);
        EXPECT_EQ(table.get_x(), 2);
        EXPECT_EQ(table.get_y(), 2);
        EXPECT_EQ(table.get(0, 0), "one\ntwo");
        EXPECT_EQ(table.get(1, 0), "");
        EXPECT_EQ(table.get(0, 1), "雪");
        EXPECT_EQ(table.get_int(1, 1), 7);
    }
}

TEST(Dbc, CountsRowsByLineFeedsAndCellsStraightThroughTheFile) {
    // Three line feeds less the two header lines give one row; the unterminated "2" is not
    // counted.
    EXPECT_EQ(Read("a\nA\n1\n2").get_y(), 1);
    EXPECT_EQ(Read("a\nA\n1\n\n").get_y(), 2);
    EXPECT_LE(Read("").get_y(), 0);

    // The short row leaves the cells 1, 3, 4 in sequence. With two columns, (1, 0) is cell 1,
    // already "3", and (1, 1) is cell 3, past the end and therefore empty.
    const dbc short_row = Read("a\tb\nA\tB\n1\n3\t4\n");
    EXPECT_EQ(short_row.get(1, 0), "3");
    EXPECT_EQ(short_row.get(2, 0), "4");
    EXPECT_EQ(short_row.get(1, 1), "");
    EXPECT_EQ(short_row.get(50, 50), "");
}

TEST(Dbc, ParsesWholeCellsAsNumbers) {
    const auto cell = [](const std::string& text) { return Read("a\nA\n" + text + "\n"); };
    for (const auto& [text, value] :
         {std::pair{"", 0}, {" 12 ", 12}, {"+3", 3}, {"-2147483648", INT32_MIN}}) {
        EXPECT_EQ(cell(text).get_int(0, 0), value);
    }
    // 2147483648 is one more than an int holds.
    for (const char* text : {"12x", "1.5", "2147483648", "+-1", "-", " ", "1 2"}) {
        EXPECT_THROW(cell(text).get_int(0, 0), TableError) << text;
    }
    EXPECT_EQ(cell("-.25").get_double(0, 0), -0.25);
    for (const char* text : {"1,5", "nan", "-inf"})
        EXPECT_THROW(cell(text).get_double(0, 0), TableError) << text;

    EXPECT_THAT([] { Read("a\tb\nA\tB\n1\t2\n3\tfour\n").get_int(1, 1); },
                ThrowsMessage<TableError>(HasSubstr("t_test: row 1 (line 4), column 1: \"four\"")));
}

TEST(Dbc, AMissingTableIsLoggedAndKeepsNothingOfTheLastOne) {
    const test::LogCapture log;
    dbc table([](const std::string& name) {
        return name == "there" ? std::optional<std::string>("a\nA\n1\n") : std::nullopt;
    });
    table.load_txt("there");
    // The failed load has to clear the row that "there" left behind.
    table.load_txt("gone");
    EXPECT_EQ(table.get_y(), 0);
    EXPECT_EQ(table.get(0, 0), "");
    EXPECT_EQ(log.text(), "err config__gone\n");
}

}  // namespace
}  // namespace game
