/*
 * Opens a table by name, makes one `Row` for each data line, and gives loaders checked numbers,
 * translated texts and lists from repeated column groups. The list readers all choose their groups
 * through `Groups`, so one rule decides what counts.
 */
#include "game/data/tables/table.h"

#include <fmt/core.h>

#include "game/data/tables/text_tables.h"

namespace game {

int Row::IntFrom(int least, int x) const {
    if (Int(x) < least) Fail(x, fmt::format("it must be at least {}", least));
    return Int(x);
}

std::string Row::Translated(int x) const { return TextTables::get_t_lang(Text(x)); }

std::vector<int> Row::Groups(int first, int count, int width, Keep keep) const {
    std::vector<int> groups;
    for (int x = first; x < first + count * width; x += width) {
        const int lead = Int(x);
        // Leading cells of 5, 0 and -1 keep the first group under `kPositive`, the first and third
        // under `kNonZero`, and all three under `kAll`.
        if (lead > 0 || keep == Keep::kAll || (keep == Keep::kNonZero && lead != 0)) groups.push_back(x);
    }
    return groups;
}

std::vector<int> Row::PositiveInts(int first, int count) const {
    std::vector<int> values;
    for (const int x : Groups(first, count, 1, Keep::kPositive)) values.push_back(Int(x));
    return values;
}

std::vector<Rds> Row::Rewards(int first, int count, Keep keep, int width) const {
    std::vector<Rds> rewards;
    for (const int x : Groups(first, count, width, keep)) {
        rewards.push_back({Int(x), Int(x + 1), Int(x + 2), Int(x + 3)});
    }
    return rewards;
}

std::vector<fQua> Row::Bonuses(int first, int count, Keep keep) const {
    std::vector<fQua> bonuses;
    for (const auto [type, param1, param2, param3] : Rewards(first, count, keep)) {
        bonuses.push_back({type, param1, param2, param3});
    }
    return bonuses;
}

Table::Table(const TableSource& source, const std::string& name) : reader_(source) {
    reader_.load_txt(name);
    // Rows hold a pointer to `reader_`, not the cells, so they must not outlive this table.
    for (int y = 0; y < reader_.get_y(); ++y) rows_.emplace_back(reader_, y);
}

void RequirePool(const std::string& table, std::size_t size, std::size_t needed) {
    if (size < needed) {
        throw TableError(fmt::format("{}: needs {} rows to pick from, has {}", table, needed, size));
    }
}

}  // namespace game
