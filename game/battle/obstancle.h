#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Reads a map's grass file: lines of tab-separated integers, the top row of the map first.
class obstancle {
public:
    /// Reads "config/mission/<name>". Throws an error that names it when it is missing or malformed.
    void load_obs(const std::string& name);
    /// A last line without its line feed is dropped.
    void Parse(std::string_view text);
    void clear() { m_records.clear(); }

    /// The value in column `x` of row `y`, counted from the bottom; -1 outside.
    int get(int x, int y) const;
    int get_x() const { return m_records.empty() ? 0 : static_cast<int>(m_records.front().size()); }
    int get_y() const { return static_cast<int>(m_records.size()); }

private:
    int ParseValue(std::string_view text) const;
    [[noreturn]] void Fail(std::string_view problem) const;

    std::vector<std::vector<int>> m_records;
    std::string m_name;
    int m_xnum = 0;  ///< Values in the first row.
    int m_ynum = 0;  ///< Rows.
};

}  // namespace game
