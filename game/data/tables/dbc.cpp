/*
 * Indexes a table's text once, then cuts cells out of it on demand. `load_txt` records where each
 * cell starts, `Cell` turns a column and row into a place in that index, and the getters convert
 * the text it returns. Each load replaces the one before.
 */
#include "game/data/tables/dbc.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "engine/core/replace_all.h"

namespace game {
namespace {

constexpr int kHeaderLines = 2;

template <class Number>
Number NumberIn(std::string_view cell, const dbc& table, int x, int y, std::string_view kind) {
    if (cell.empty()) return 0;
    if (const auto number = engine::TryParseNumber<Number>(cell)) return *number;
    table.Fail(x, y, fmt::format("\"{}\" is not {}", cell, kind));
}

}  // namespace

dbc::dbc(TableSource source) : source_(std::move(source)) {}

void dbc::load_txt(const std::string& name) {
    m_x_num = 0;
    m_y_num = 0;
    m_records.clear();
    m_name = name;

    std::optional<std::string> bytes = source_(name);
    if (!bytes) {
        // The index is already empty here, so lookups read as empty and `get_y` gives 0, even
        // though `m_data` keeps the text of an earlier load.
        engine::Log::Info("err config__{}", name);
        return;
    }
    m_data = std::move(*bytes);

    int lines = 0;
    m_x_num = 1;
    for (std::size_t at = 0; at < m_data.size(); ++at) {
        const char byte = m_data[at];
        if (byte != '\n' && byte != '\t') continue;
        if (byte == '\n') ++lines;
        if (lines == 0) ++m_x_num;
        // The line feed that ends the second header line is the first to pass, so entry 0 is
        // column 0 of row 0.
        if (lines >= kHeaderLines) m_records.push_back(at + 1);
    }
    m_y_num = lines - kHeaderLines;
}

std::string_view dbc::Cell(int x, int y) const {
    // With 5 columns, column 2 of row 3 is cell 2 + 3 * 5 = 17.
    const long index = x + long{y} * m_x_num;
    if (index < 0 || index >= std::ssize(m_records)) return {};
    const auto start = m_data.begin() + static_cast<std::ptrdiff_t>(m_records[index]);
    // Stopping at a carriage return keeps it out of a row's last cell when lines end in CR LF.
    return {start,
            std::find_if(start, m_data.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; })};
}

std::string dbc::get(int x, int y) const { return engine::ReplaceAll(std::string(Cell(x, y)), "{nn}", "\n"); }

int dbc::get_int(int x, int y) const { return NumberIn<int>(Cell(x, y), *this, x, y, "a 32-bit integer"); }

double dbc::get_double(int x, int y) const { return NumberIn<double>(Cell(x, y), *this, x, y, "a number"); }

void dbc::Fail(int x, int y, std::string_view problem) const {
    throw TableError(
        fmt::format("{}: row {} (line {}), column {}: {}", m_name, y, y + kHeaderLines + 1, x, problem));
}

}  // namespace game
