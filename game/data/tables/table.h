#pragma once

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "game/data/tables/dbc.h"
#include "game/data/tables/ordered_map.h"
#include "game/data/tables/reward.h"

namespace game {

/// Which of a row's repeated column groups count, going by the group's first cell.
enum class Keep { kPositive, kNonZero, kAll };

/// Columns that a column list passes over: not read, or read by hand.
struct Skip {
    int columns = 1;
};

/// A column that names a t_lang text, which the member takes in its place.
template <class Owner>
struct TranslatedColumn {
    std::string Owner::*member;
};

template <class Owner>
constexpr TranslatedColumn<Owner> Translated(std::string Owner::*member) {
    return {member};
}

/// A column whose number must be at least `least`; a smaller one is a data error.
template <class Owner>
struct BoundedColumn {
    int least;
    int Owner::*member;
};

template <class Owner>
constexpr BoundedColumn<Owner> NoLessThan(int least, int Owner::*member) {
    return {least, member};
}

/// `count` groups of columns whose leading cells say which of them a list of rewards, bonuses or numbers
/// keeps.
template <class Owner, class Value>
struct GroupColumns {
    std::vector<Value> Owner::*member;
    int count;
    Keep keep;
    int width;
};

template <class Owner>
constexpr GroupColumns<Owner, Rds> Rewards(std::vector<Rds> Owner::*member, int count, Keep keep) {
    return {member, count, keep, 4};
}

template <class Owner>
constexpr GroupColumns<Owner, fQua> Bonuses(std::vector<fQua> Owner::*member, int count, Keep keep) {
    return {member, count, keep, 4};
}

/// One column a number, of which the positive ones are kept.
template <class Owner>
constexpr GroupColumns<Owner, int> PositiveInts(std::vector<int> Owner::*member, int count) {
    return {member, count, Keep::kPositive, 1};
}

/// The columns of a table in file order, from the first: each a member that takes the cell (a number, a real
/// number or a text, by the member's type), a `Translated` or `NoLessThan` one, a group of them (`Rewards`,
/// `Bonuses`, `PositiveInts`), or a `Skip`.
template <class... Cells>
struct Columns {
    constexpr explicit Columns(Cells... cells) : cells(cells...) {}
    std::tuple<Cells...> cells;
};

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

    /// Fills the members of `record` that `columns` names, column by column.
    template <class Record, class... Cells>
    void Read(Record& record, const Columns<Cells...>& columns) const {
        int x = 0;
        std::apply([&](const auto&... cell) { (ReadCell(record, cell, x), ...); }, columns.cells);
    }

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
    template <class Record, class Owner>
    void ReadCell(Record& record, int Owner::*member, int& x) const {
        record.*member = Int(x++);
    }
    template <class Record, class Owner>
    void ReadCell(Record& record, double Owner::*member, int& x) const {
        record.*member = Real(x++);
    }
    template <class Record, class Owner>
    void ReadCell(Record& record, std::string Owner::*member, int& x) const {
        record.*member = Text(x++);
    }
    template <class Record, class Owner>
    void ReadCell(Record& record, TranslatedColumn<Owner> column, int& x) const {
        record.*column.member = Translated(x++);
    }
    template <class Record, class Owner>
    void ReadCell(Record& record, BoundedColumn<Owner> column, int& x) const {
        record.*column.member = IntFrom(column.least, x++);
    }
    template <class Record, class Owner>
    void ReadCell(Record& record, GroupColumns<Owner, Rds> groups, int& x) const {
        record.*groups.member = Rewards(x, groups.count, groups.keep, groups.width);
        x += groups.count * groups.width;
    }
    template <class Record, class Owner>
    void ReadCell(Record& record, GroupColumns<Owner, fQua> groups, int& x) const {
        record.*groups.member = Bonuses(x, groups.count, groups.keep);
        x += groups.count * groups.width;
    }
    template <class Record, class Owner>
    void ReadCell(Record& record, GroupColumns<Owner, int> groups, int& x) const {
        record.*groups.member = PositiveInts(x, groups.count);
        x += groups.count * groups.width;
    }
    template <class Record>
    void ReadCell(Record& /*record*/, Skip skip, int& x) const {
        x += skip.columns;
    }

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
