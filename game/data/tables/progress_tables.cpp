/*
 * Holds account levels, cup steps, VIP cards, attribute texts and leaderboards, each loaded by its
 * own parse function into a static map. Plain lookups give null for an unknown id, while cups add
 * rules: an id past the end is held to the last step, and a tier is found by its first step.
 * max_level is derived from the level rows, so it means nothing before parse_t_exp. Each parse
 * clears its map first, which ends pointers handed out before.
 */
#include "game/data/tables/progress_tables.h"

#include "game/data/tables/table.h"

namespace game {

OrderedMap<int, t_exp> ProgressTables::t_exps;
int ProgressTables::max_level = 0;
OrderedMap<int, t_cup> ProgressTables::t_cups;
OrderedMap<int, t_vip_attr> ProgressTables::t_vip_attrs;
OrderedMap<int, tdic_attr> ProgressTables::tdic_attrDic;
OrderedMap<int, tdic_rank_type> ProgressTables::t_rank_type;

const t_exp* ProgressTables::get_t_exp(int level) { return t_exps.Find(level); }
const t_vip_attr* ProgressTables::get_t_vip_attr(int id) { return t_vip_attrs.Find(id); }
const tdic_attr* ProgressTables::get_t_attr(int id) { return tdic_attrDic.Find(id); }
const tdic_rank_type* ProgressTables::get_t_rank_type(int id) { return t_rank_type.Find(id); }

const t_cup* ProgressTables::get_t_cup(int id) {
    // Relies on ids 0 to size - 1. With 31 steps, id 45 becomes 30. With an empty table the limit
    // is -1, so any id gives null, as a negative one does.
    id = std::min(id, static_cast<int>(t_cups.size()) - 1);
    if (id < 0) return nullptr;
    // A gap shows up here rather than at load: ids 0, 1 and 3 make the size 3, so asking for 2 or
    // more looks for 2 and throws.
    const t_cup* cup = t_cups.Find(id);
    if (!cup)
        throw TableError("t_cup: ids must run from 0 without gaps, but there is no " + std::to_string(id));
    return cup;
}

const t_cup* ProgressTables::get_t_cup_lv(int lv) {
    // Without the test for star 0, the step found would depend on the row order within the tier.
    return FindFirst(t_cups, [&](const t_cup& cup) { return cup.duan == lv && cup.star == 0; });
}

const tdic_attr* ProgressTables::get_t_acc_add(int type, int id) {
    // For any type but 3 the id is not looked up, so an in-battle bonus gives null even if its
    // number exists in t_attr. An id that t_attr lacks gives null too.
    return type == kBonusOutOfBattle ? get_t_attr(id) : nullptr;
}

void ProgressTables::parse_t_exp(const TableSource& source) {
    constexpr Columns columns{&t_exp::level, &t_exp::exp, Rewards(&t_exp::rewards, 3, Keep::kPositive),
                              PositiveInts(&t_exp::tasks, 3), Bonuses(&t_exp::level_add, 7, Keep::kNonZero)};
    t_exps.Clear();
    // Reset so that a reload with fewer levels does not keep the old maximum.
    max_level = 0;
    for (const Row& row : Table(source, "t_exp")) {
        t_exp& step = row.AddTo(t_exps);
        row.Read(step, columns);
        // Takes the highest level seen, not the row count: levels 1, 2 and 5 give 5, in whatever
        // order they come.
        max_level = std::max(max_level, step.level);
    }
}

void ProgressTables::parse_t_cup(const TableSource& source) {
    constexpr Columns columns{&t_cup::id,
                              Skip{},
                              Translated(&t_cup::name),
                              &t_cup::star,
                              &t_cup::max_star,
                              &t_cup::icon,
                              &t_cup::small_icon,
                              &t_cup::dai_icon,
                              &t_cup::duan,
                              &t_cup::down,
                              &t_cup::sb,
                              &t_cup::jb,
                              &t_cup::tsb,
                              &t_cup::tjb,
                              &t_cup::tsbnum,
                              Rewards(&t_cup::rewards, 3, Keep::kNonZero)};
    t_cups.Clear();
    for (const Row& row : Table(source, "t_cup")) {
        t_cup& cup = row.AddTo(t_cups);
        row.Read(cup, columns);
    }
}

void ProgressTables::parse_t_vip_attr(const TableSource& source) {
    // Skip{2} passes over columns 3 and 4, which puts first_id in column 5 and starts the bonuses
    // at column 7.
    constexpr Columns columns{&t_vip_attr::id,
                              Skip{},
                              &t_vip_attr::color,
                              Skip{2},
                              &t_vip_attr::first_id,
                              &t_vip_attr::day_id,
                              Bonuses(&t_vip_attr::attrs, 5, Keep::kPositive)};
    t_vip_attrs.Clear();
    for (const Row& row : Table(source, "t_vip_attr")) {
        t_vip_attr& card = row.AddTo(t_vip_attrs);
        row.Read(card, columns);
    }
}

void ProgressTables::parse_t_attr(const TableSource& source) {
    constexpr Columns columns{&tdic_attr::id, Skip{2}, Translated(&tdic_attr::desc)};
    tdic_attrDic.Clear();
    for (const Row& row : Table(source, "t_attr")) {
        tdic_attr& attr = row.ReplaceIn(tdic_attrDic);
        row.Read(attr, columns);
    }
}

void ProgressTables::parse_t_rank_type(const TableSource& source) {
    constexpr Columns columns{&tdic_rank_type::id, &tdic_rank_type::name, &tdic_rank_type::num, Skip{},
                              Translated(&tdic_rank_type::desc)};
    t_rank_type.Clear();
    for (const Row& row : Table(source, "t_rank_type")) {
        tdic_rank_type& board = row.ReplaceIn(t_rank_type);
        row.Read(board, columns);
    }
}

}  // namespace game
