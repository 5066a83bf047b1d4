/*
 * Loads the tables around a battle into static containers. Modes and messages are reachable in two
 * ways: the OrderedMap owns the records and a vector of pointers lists them in row order, so one
 * parse clears and refills both. Names are turned from rows into one list per column, and preloads
 * are a plain list without a key. Reloading a table destroys its records, so pointers from the
 * getters or vectors must not be kept across it.
 */
#include "game/data/tables/match_tables.h"

#include "game/data/tables/table.h"

namespace game {

std::vector<const tdic_mode*> MatchTables::t_mode;
OrderedMap<int, tdic_mode> MatchTables::t_mode_dic;
OrderedMap<int, t_battle_msg> MatchTables::t_battle_msgs;
std::vector<const t_battle_msg*> MatchTables::l_battle_msg;
OrderedMap<int, t_teamid> MatchTables::t_teamids;
OrderedMap<int, std::vector<std::string>> MatchTables::t_names;
std::vector<tdic_preload> MatchTables::t_preload;

const tdic_mode* MatchTables::get_tdic_mode(int id) { return t_mode_dic.Find(id); }
const t_battle_msg* MatchTables::get_t_battle_msg(int id) { return t_battle_msgs.Find(id); }
const t_teamid* MatchTables::get_t_teamid(int id) { return t_teamids.Find(id); }

void MatchTables::parse_t_mode(const TableSource& source) {
    constexpr Columns columns{&tdic_mode::id,
                              Skip{},
                              Translated(&tdic_mode::name1),
                              Translated(&tdic_mode::name2),
                              &tdic_mode::exp,
                              &tdic_mode::icon,
                              Skip{},
                              Translated(&tdic_mode::desc),
                              &tdic_mode::level,
                              Skip{3},
                              &tdic_mode::ticketCostNum,
                              Skip{2},
                              &tdic_mode::opentime1,
                              &tdic_mode::opentime2};
    t_mode.clear();
    t_mode_dic.Clear();
    for (const Row& row : Table(source, "t_mode")) {
        tdic_mode& mode = row.AddTo(t_mode_dic);
        row.Read(mode, columns);
        // The address stays good while later rows are added, because OrderedMap holds its entries
        // in a deque, which does not move them when it grows at the end.
        t_mode.push_back(&mode);
    }
}

void MatchTables::parse_t_battle_msg(const TableSource& source) {
    constexpr Columns columns{&t_battle_msg::id, Skip{}, Translated(&t_battle_msg::msg)};
    t_battle_msgs.Clear();
    l_battle_msg.clear();
    for (const Row& row : Table(source, "t_battle_msg")) {
        t_battle_msg& message = row.AddTo(t_battle_msgs);
        row.Read(message, columns);
        l_battle_msg.push_back(&message);
    }
}

void MatchTables::parse_t_teamid(const TableSource& source) {
    constexpr Columns columns{&t_teamid::id, Skip{}, Translated(&t_teamid::name)};
    t_teamids.Clear();
    for (const Row& row : Table(source, "t_teamid")) {
        t_teamid& team = row.AddTo(t_teamids);
        row.Read(team, columns);
    }
}

void MatchTables::parse_t_name(const TableSource& source) {
    constexpr int kColumns = 3;
    t_names.Clear();
    const Table table(source, "t_name");
    for (int x = 0; x < kColumns; ++x) {
        // Column x goes under key x + 1, so column 2 fills key 3, kRobotNames. operator[] creates
        // the key even when the whole column is blank, so keys 1 to 3 exist after a load.
        std::vector<std::string>& names = t_names[x + 1];
        for (const Row& row : table) {
            // Blank cells are dropped, so the lists may differ in length and equal indexes in two
            // lists need not come from the same row.
            if (std::string name = row.Text(x); !name.empty()) names.push_back(std::move(name));
        }
    }
}

void MatchTables::parse_t_preload(const TableSource& source) {
    t_preload.clear();
    for (const Row& row : Table(source, "t_preload")) {
        t_preload.push_back({.name = row.Text(0), .num = row.Int(1)});
    }
}

}  // namespace game
