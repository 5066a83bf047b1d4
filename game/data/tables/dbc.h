#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/tables/table_source.h"

namespace game {

/// A fault in the design data. Its text names the table and, where it is known, the row and the column.
struct TableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Reader of one design table: two header lines, then tab-separated rows that each end in a line feed.
///
/// Cells are numbered straight through the file, so a row that lacks a tab shifts every later cell and a
/// column past the last one reads into the next row.
class dbc {
public:
    explicit dbc(TableSource source = PackagedTables());

    /// A missing table is logged and reads as empty.
    void load_txt(const std::string& name);

    /// The text in column `x` of data row `y`, "{nn}" read as a line break; empty past the last cell.
    std::string get(int x, int y) const;
    std::string get_string(int x, int y) const { return get(x, y); }
    /// An empty cell is 0; any other that is not a number throws `TableError`.
    int get_int(int x, int y) const;
    double get_double(int x, int y) const;

    int get_x() const { return m_x_num; }
    /// Below 1 when there are no rows.
    int get_y() const { return m_y_num; }

    /// Throws the `TableError` that blames one cell.
    [[noreturn]] void Fail(int x, int y, std::string_view problem) const;

private:
    std::string_view Cell(int x, int y) const;

    TableSource source_;
    int m_x_num = 0;
    int m_y_num = 0;
    std::string m_data;
    std::vector<std::size_t> m_records;  ///< Where each cell starts in `m_data`.
    std::string m_name;
};

}  // namespace game
