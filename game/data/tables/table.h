#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/tables/dbc.h"
#include "game/data/tables/ordered_map.h"
#include "game/data/tables/reward.h"

namespace game {

/// Which of a row's repeated column groups count, going by the group's first cell.
enum class Keep { kPositive, kNonZero, kAll };

/// One data row, as a loader reads it: cells by column.
class Row {
public:
    Row(const dbc& table, int y) : table_(&table), y_(y) {}

    int columns() const { return table_->get_x(); }

    int Int(int x) const { return table_->get_int(x, y_); }
    /// A smaller number is a data error.
    int IntFrom(int least, int x) const;
    double Real(int x) const { return table_->get_double(x, y_); }
    std::string Text(int x) const { return table_->get(x, y_); }
    /// The t_lang text that the cell names.
    std::string Translated(int x) const;

    /// The first columns of those of `count` groups, each `width` columns wide, that count.
    std::vector<int> Groups(int first, int count, int width, Keep keep) const;
    std::vector<int> PositiveInts(int first, int count) const;
    std::vector<Rds> Rewards(int first, int count, Keep keep, int width = 4) const;
    std::vector<fQua> Bonuses(int first, int count, Keep keep) const;

    /// The new entry of `map` under the key in column 0. A repeated key is a data error.
    template <class Value>
    Value& AddTo(OrderedMap<int, Value>& map) const {
        if (map.contains(Int(0))) FailRepeatedKey();
        return map[Int(0)];
    }

    /// The same where the last row of a key wins: the entry is blank, in the place of the key's first row.
    template <class Value>
    Value& ReplaceIn(OrderedMap<int, Value>& map) const {
        return map[Int(0)] = Value{};
    }

    [[noreturn]] void Fail(int x, const std::string& problem) const { table_->Fail(x, y_, problem); }
    [[noreturn]] void FailRepeatedKey() const { Fail(0, "the key \"" + Text(0) + "\" is repeated"); }

private:
    const dbc* table_;
    int y_;
};

/// A loaded table, as the range of its rows.
class Table {
public:
    Table(const TableSource& source, const std::string& name);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    dbc reader_;
    std::vector<Row> rows_;
};

/// The first row of `map`, in file order, that satisfies `matches`; null when none does.
template <class Value, class Predicate>
const Value* FindFirst(const OrderedMap<int, Value>& map, Predicate matches) {
    const auto found =
        std::find_if(map.begin(), map.end(), [&](const auto& entry) { return matches(entry.second); });
    return found == map.end() ? nullptr : &found->second;
}

/// Throws `TableError` unless a random pick has the `needed` rows of `table` to pick from.
void RequirePool(const std::string& table, std::size_t size, std::size_t needed = 1);

}  // namespace game
