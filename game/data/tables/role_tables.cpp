/*
 * Loads roles, their passives and skills, and the price of each role level, and works out a
 * level's gold price after a player's discounts. Each parse clears its map before filling it, and
 * the getters hand out pointers that last until then. Two values are derived on the way: the list
 * of blue role ids and max_role_lev. Some columns are read by number beside a Columns list, so the
 * positions in both must agree.
 */
#include "game/data/tables/role_tables.h"

#include "game/data/tables/table.h"

namespace game {
namespace {

constexpr int kBlue = 1;

// Takes five neighbouring columns in SAttr's field order; x = 5 reads columns 5 to 9.
SAttr ReadAttr(const Row& row, int x) {
    return {row.Int(x), row.Int(x + 1), row.Int(x + 2), row.Int(x + 3), row.Int(x + 4)};
}

}  // namespace

OrderedMap<int, t_role> RoleTables::t_roles;
std::vector<int> RoleTables::t_role_blue_ids;
OrderedMap<int, t_role_buff> RoleTables::t_role_buffs;
OrderedMap<int, t_role_skill> RoleTables::t_role_skills;
OrderedMap<int, tdic_role_level> RoleTables::t_role_level;
int RoleTables::max_role_lev = 0;

// The colour is clamped to an index of gold_cost: with 3 prices, colour 5 takes index 2 and a
// negative colour index 0. The list must hold at least one price.
int tdic_role_level::get_gold_cost(int color, const OutAttrReader& out_attr) const {
    // A colour without a column of its own costs what the best priced one does.
    const int cost = gold_cost.at(std::clamp<long>(color, 0, std::ssize(gold_cost) - 1));
    // Tests the colour as passed, not the clamped index, so colour 3 gets its own discount even
    // when it borrows another colour's price. Multiplying before dividing keeps the precision: 15
    // percent off 250 is 85 * 250 / 100 = 212, with the half dropped.
    if (color == 2) return (100 - out_attr(kAttrColor2LevelDiscount)) * cost / 100;
    if (color == 3) return (100 - out_attr(kAttrColor3LevelDiscount)) * cost / 100;
    return cost;
}

const t_role* RoleTables::get_t_role(int id) { return t_roles.Find(id); }
const t_role_buff* RoleTables::get_t_role_buff(int id) { return t_role_buffs.Find(id); }
const t_role_skill* RoleTables::get_t_role_skill(int id) { return t_role_skills.Find(id); }
const tdic_role_level* RoleTables::get_t_role_level(int level) { return t_role_level.Find(level); }

void RoleTables::parse_t_role(const TableSource& source) {
    constexpr Columns columns{&t_role::id,
                              Skip{},
                              Translated(&t_role::name),
                              &t_role::color,
                              &t_role::sex,
                              &t_role::icon,
                              &t_role::res,
                              Translated(&t_role::desc),
                              Skip{4},
                              &t_role::hp,
                              &t_role::hp_add,
                              &t_role::atk,
                              &t_role::atk_add,
                              &t_role::def,
                              &t_role::def_add,
                              &t_role::range,
                              &t_role::aspeed,
                              &t_role::speed,
                              PositiveInts(&t_role::gskills, 3),
                              PositiveInts(&t_role::bskills, 3),
                              &t_role::suipian_id,
                              &t_role::suipian_cost,
                              &t_role::type,
                              &t_role::get_type,
                              &t_role::pf_x,
                              &t_role::pf_y,
                              &t_role::pf_z};
    t_roles.Clear();
    t_role_blue_ids.clear();
    for (const Row& row : Table(source, "t_role")) {
        t_role& role = row.AddTo(t_roles);
        row.Read(role, columns);
        // These are the four columns that Skip{4} passes over after desc in column 7; a change to
        // one side needs the same change on the other.
        role.yy = {row.Text(8), row.Text(9), row.Text(10), row.Text(11)};
        if (role.color == kBlue) t_role_blue_ids.push_back(role.id);
    }
}

void RoleTables::parse_t_role_buff(const TableSource& source) {
    t_role_buffs.Clear();
    for (const Row& row : Table(source, "t_role_buff")) {
        // The braces follow t_role_buff's order, not the table's: the block from column 5 comes
        // first, then the id from column 0.
        row.AddTo(t_role_buffs) = {ReadAttr(row, 5), row.Int(0), row.Translated(2), row.Translated(4)};
    }
}

void RoleTables::parse_t_role_skill(const TableSource& source) {
    constexpr Columns columns{&t_role_skill::id, Skip{}, Translated(&t_role_skill::name), Skip{},
                              Translated(&t_role_skill::desc)};
    t_role_skills.Clear();
    for (const Row& row : Table(source, "t_role_skill")) {
        t_role_skill& skill = row.AddTo(t_role_skills);
        row.Read(skill, columns);
        // Each x is the first column of a group, from which ReadAttr takes five.
        for (const int x : row.Groups(5, 2, 5, Keep::kPositive)) skill.attrs.push_back(ReadAttr(row, x));
    }
}

void RoleTables::parse_t_role_level(const TableSource& source) {
    constexpr Columns columns{&tdic_role_level::level, &tdic_role_level::suipian_cost};
    t_role_level.Clear();
    max_role_lev = 0;
    for (const Row& row : Table(source, "t_role_level")) {
        tdic_role_level& price = row.ReplaceIn(t_role_level);
        row.Read(price, columns);
        // Index 0 is column 2, so a role's colour indexes the list directly: colour 1 costs what
        // column 3 says.
        price.gold_cost = {row.Int(2), row.Int(3), row.Int(4)};
        // Column 5 is present only in rows of at least 6 columns. Without it colour 3 falls back
        // to index 2.
        if (row.columns() > 5) price.gold_cost.push_back(row.Int(5));
        // Counts rows, so it equals the highest level only while levels run from 1 without gaps or
        // repeats.
        ++max_role_lev;
    }
}

}  // namespace game
