// The glossary is where a newcomer looks a terse name up, so it stays in order and says each name once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

struct Row {
    int line = 0;
    std::vector<std::string> names;  ///< The backticked names of the first column, in their order.
};

std::string Lowered(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

/// The table's rows, below its header and rule.
std::vector<Row> GlossaryRows() {
    std::ifstream file(test::FixturePath("../docs/glossary.md"));
    EXPECT_TRUE(file) << "docs/glossary.md cannot be read";
    std::vector<Row> rows;
    std::string text;
    int line = 0;
    bool in_table = false;
    while (std::getline(file, text)) {
        ++line;
        if (!text.starts_with('|')) continue;
        if (!in_table) {  // the header, then the rule under it
            in_table = text.starts_with("|---");
            continue;
        }
        Row row{line, {}};
        const std::string first = text.substr(1, text.find('|', 1) - 1);
        for (std::size_t open = first.find('`'); open != std::string::npos; open = first.find('`', open)) {
            const std::size_t close = first.find('`', open + 1);
            if (close == std::string::npos) break;
            row.names.push_back(first.substr(open + 1, close - open - 1));
            open = close + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST(GlossaryTest, RowsAreInAlphabeticalOrderAndNameEachNameOnce) {
    const std::vector<Row> rows = GlossaryRows();
    ASSERT_GT(rows.size(), 100u);
    std::map<std::string, int> seen;  // name, the line that has it
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_FALSE(rows[i].names.empty()) << "line " << rows[i].line << " names nothing in backticks";
        if (i > 0) {
            EXPECT_LE(Lowered(rows[i - 1].names.front()), Lowered(rows[i].names.front()))
                << "line " << rows[i].line << " is out of alphabetical order";
        }
        for (const std::string& name : rows[i].names) {
            const auto [where, fresh] = seen.emplace(name, rows[i].line);
            EXPECT_TRUE(fresh) << "`" << name << "` stands on line " << where->second << " and again on line "
                               << rows[i].line;
        }
    }
}

}  // namespace
