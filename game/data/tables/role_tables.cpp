#include "game/data/tables/role_tables.h"

#include "game/data/tables/table.h"

namespace game {
namespace {

constexpr int kBlue = 1;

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

int tdic_role_level::get_gold_cost(int color, const OutAttrReader& out_attr) const {
    // A colour without a column of its own costs what the best priced one does.
    const int cost = gold_cost.at(std::clamp<long>(color, 0, std::ssize(gold_cost) - 1));
    if (color == 2) return (100 - out_attr(kAttrColor2LevelDiscount)) * cost / 100;
    if (color == 3) return (100 - out_attr(kAttrColor3LevelDiscount)) * cost / 100;
    return cost;
}

const t_role* RoleTables::get_t_role(int id) { return t_roles.Find(id); }
const t_role_buff* RoleTables::get_t_role_buff(int id) { return t_role_buffs.Find(id); }
const t_role_skill* RoleTables::get_t_role_skill(int id) { return t_role_skills.Find(id); }
const tdic_role_level* RoleTables::get_t_role_level(int level) { return t_role_level.Find(level); }

void RoleTables::parse_t_role(const TableSource& source) {
    t_roles.Clear();
    t_role_blue_ids.clear();
    for (const Row& row : Table(source, "t_role")) {
        t_role& role = row.AddTo(t_roles);
        role.id = row.Int(0);
        role.name = row.Translated(2);
        role.color = row.Int(3);
        role.sex = row.Int(4);
        role.icon = row.Text(5);
        role.res = row.Text(6);
        role.desc = row.Translated(7);
        role.yy = {row.Text(8), row.Text(9), row.Text(10), row.Text(11)};
        role.hp = row.Int(12);
        role.hp_add = row.Int(13);
        role.atk = row.Int(14);
        role.atk_add = row.Int(15);
        role.def = row.Int(16);
        role.def_add = row.Int(17);
        role.range = row.Int(18);
        role.aspeed = row.Int(19);
        role.speed = row.Int(20);
        role.gskills = row.PositiveInts(21, 3);
        role.bskills = row.PositiveInts(24, 3);
        role.suipian_id = row.Int(27);
        role.suipian_cost = row.Int(28);
        role.type = row.Int(29);
        role.get_type = row.Int(30);
        role.pf_x = row.Int(31);
        role.pf_y = row.Int(32);
        role.pf_z = row.Int(33);
        if (role.color == kBlue) t_role_blue_ids.push_back(role.id);
    }
}

void RoleTables::parse_t_role_buff(const TableSource& source) {
    t_role_buffs.Clear();
    for (const Row& row : Table(source, "t_role_buff")) {
        row.AddTo(t_role_buffs) = {ReadAttr(row, 5), row.Int(0), row.Translated(2), row.Translated(4)};
    }
}

void RoleTables::parse_t_role_skill(const TableSource& source) {
    t_role_skills.Clear();
    for (const Row& row : Table(source, "t_role_skill")) {
        t_role_skill& skill = row.AddTo(t_role_skills);
        skill.id = row.Int(0);
        skill.name = row.Translated(2);
        skill.desc = row.Translated(4);
        for (const int x : row.Groups(5, 2, 5, Keep::kPositive)) skill.attrs.push_back(ReadAttr(row, x));
    }
}

void RoleTables::parse_t_role_level(const TableSource& source) {
    t_role_level.Clear();
    max_role_lev = 0;
    for (const Row& row : Table(source, "t_role_level")) {
        tdic_role_level& price = row.ReplaceIn(t_role_level);
        price.level = row.Int(0);
        price.suipian_cost = row.Int(1);
        price.gold_cost = {row.Int(2), row.Int(3), row.Int(4)};
        if (row.columns() > 5) price.gold_cost.push_back(row.Int(5));
        ++max_role_lev;
    }
}

}  // namespace game
