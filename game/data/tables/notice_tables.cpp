/*
 * Keeps error texts by id, and tips as a plain list from which one is drawn at random. Each parse
 * replaces what was loaded before, which also ends the pointers its getter gave out.
 */
#include "game/data/tables/notice_tables.h"

#include "engine/core/random.h"
#include "game/data/tables/table.h"

namespace game {

OrderedMap<int, t_error> NoticeTables::t_errorDic;
std::vector<tdic_tips> NoticeTables::t_tips;

const t_error* NoticeTables::get_t_error(int id) { return t_errorDic.Find(id); }

const tdic_tips* NoticeTables::get_t_tips() {
    // Comes before the draw because an empty list has no valid index. With 5 tips the call is
    // Range(0, 5), which relies on the upper bound being excluded.
    RequirePool("t_tips", t_tips.size());
    return &t_tips[engine::Random::Range(0, static_cast<int>(t_tips.size()))];
}

void NoticeTables::parse_t_error(const TableSource& source) {
    constexpr Columns columns{&t_error::id, Skip{}, Translated(&t_error::text)};
    t_errorDic.Clear();
    for (const Row& row : Table(source, "t_error")) {
        t_error& error = row.ReplaceIn(t_errorDic);
        row.Read(error, columns);
    }
}

void NoticeTables::parse_t_tips(const TableSource& source) {
    t_tips.clear();
    for (const Row& row : Table(source, "t_tips")) {
        t_tips.push_back({.id = row.Int(0), .desc = row.Translated(2)});
    }
}

}  // namespace game
