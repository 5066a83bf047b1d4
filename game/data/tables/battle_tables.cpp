#include "game/data/tables/battle_tables.h"

#include "game/data/tables/table.h"

namespace game {
namespace {

constexpr int kAbilityBall = 3;

}  // namespace

OrderedMap<int, t_battle_exp> BattleTables::t_battle_exps;
int BattleTables::max_battle_level = 1;
OrderedMap<int, t_bodysize> BattleTables::t_bodysizes;
int BattleTables::max_score_level = 0;
OrderedMap<int, t_battle_item> BattleTables::t_battle_items;
std::vector<const t_battle_item*> BattleTables::t_battle_ability_ball;
OrderedMap<int, t_battle_buff> BattleTables::t_battle_buffs;
OrderedMap<int, t_battle_attr> BattleTables::t_battle_attrs;
OrderedMap<int, t_battle_item_pos> BattleTables::t_battle_refresh_items;
OrderedMap<int, t_hp_recover> BattleTables::t_hp_recovers;
int BattleTables::max_score_buff_id = 0;
OrderedMap<int, t_scarf> BattleTables::t_scarfs;
int BattleTables::max_pf_level = 1;

const t_battle_exp* BattleTables::get_t_battle_exp(int level) { return t_battle_exps.Find(level); }
const t_bodysize* BattleTables::get_t_bodysize(int id) { return t_bodysizes.Find(id); }
const t_battle_item* BattleTables::get_t_battle_item(int id) { return t_battle_items.Find(id); }
const t_battle_buff* BattleTables::get_t_battle_buff(int id) { return t_battle_buffs.Find(id); }
const t_battle_attr* BattleTables::get_t_battle_attr(int id) { return t_battle_attrs.Find(id); }
const t_hp_recover* BattleTables::get_t_hp_recover(int id) { return t_hp_recovers.Find(id); }
const t_scarf* BattleTables::get_t_scarf(int id) { return t_scarfs.Find(id); }

void BattleTables::parse_t_battle_exp(const TableSource& source) {
    t_battle_exps.Clear();
    max_battle_level = 1;
    for (const Row& row : Table(source, "t_battle_exp")) {
        t_battle_exp& step = row.AddTo(t_battle_exps);
        step.level = row.Int(0);
        step.exp = row.Int(1);
        step.gexp = row.Int(2);
        step.bexp = row.Int(3);
        step.bscore = row.Int(4);
        step.max_bl = row.IntFrom(step.bexp > 0 ? 1 : 0, 5);  // Pieces of size 0 would never use up the drop.
        step.max_dis = row.Int(6);
        step.huifu = row.Int(7);
        step.item_num2 = row.Int(8);
        step.item_rate2 = row.Int(9);
        max_battle_level = std::max(max_battle_level, step.level);
    }
}

void BattleTables::parse_t_bodysize(const TableSource& source) {
    t_bodysizes.Clear();
    max_score_level = 0;
    for (const Row& row : Table(source, "t_bodysize")) {
        t_bodysize& size = row.AddTo(t_bodysizes);
        size.id = row.Int(0);
        size.score = row.Int(1);
        size.scale = row.Int(2);
        size.dis = row.Int(3);
        size.snowsize = row.Int(4);
        max_score_level = std::max(max_score_level, size.id);
    }
}

void BattleTables::parse_t_battle_item(const TableSource& source) {
    t_battle_items.Clear();
    t_battle_ability_ball.clear();
    for (const Row& row : Table(source, "t_battle_item")) {
        t_battle_item& item = row.AddTo(t_battle_items);
        item.id = row.Int(0);
        item.name = row.Text(1);
        item.type = row.Int(2);
        item.effect = row.Text(3);
        item.geffect = row.Text(4);
        item.skill = row.Int(5);
        item.max = row.Int(6);
        item.desc = row.Translated(8);
        item.icon = row.Int(9);
        item.param1 = row.Int(10);
        item.param2 = row.Int(11);
        if (item.type == kAbilityBall) t_battle_ability_ball.push_back(&item);
    }
}

void BattleTables::parse_t_battle_buff(const TableSource& source) {
    t_battle_buffs.Clear();
    for (const Row& row : Table(source, "t_battle_buff")) {
        t_battle_buff& buff = row.AddTo(t_battle_buffs);
        buff.id = row.Int(0);
        buff.name = row.Text(1);
        buff.effect_type = row.Int(2);
        buff.effect = row.Text(3);
        buff.effect_end = row.Text(4);
        buff.effect_bone = row.Text(5);
        for (const int x : row.Groups(6, 4, 3, Keep::kPositive)) {
            buff.attr.push_back({row.Int(x), row.Int(x + 1), row.Int(x + 2)});
        }
        buff.time = row.Int(18);
    }
}

void BattleTables::parse_t_battle_attr(const TableSource& source) {
    t_battle_attrs.Clear();
    for (const Row& row : Table(source, "t_battle_attr")) {
        t_battle_attr& attr = row.AddTo(t_battle_attrs);
        attr.id = row.Int(0);
        attr.isBadState = row.Int(4);
        attr.icon = row.Text(5);
        attr.icon_bg = row.Text(6);
    }
}

void BattleTables::parse_t_battle_item_pos(const TableSource& source) {
    t_battle_refresh_items.Clear();
    for (const Row& row : Table(source, "t_battle_item_pos")) {
        t_battle_item_pos& area = row.AddTo(t_battle_refresh_items);
        area.id = row.Int(0);
        area.name = row.Text(1);
        area.pos_x = row.Int(2);
        area.pos_y = row.Int(3);
        area.max_dis = row.Int(4);
        area.max_amount = row.Int(5);
        for (const int x : row.Groups(6, 12, 4, Keep::kAll)) {
            area.bts.push_back({row.Int(x), row.Text(x + 1), row.Int(x + 2), row.Int(x + 3)});
        }
    }
}

void BattleTables::parse_t_hp_recover(const TableSource& source) {
    t_hp_recovers.Clear();
    max_score_buff_id = 0;
    for (const Row& row : Table(source, "t_hp_recover")) {
        t_hp_recover& tier = row.AddTo(t_hp_recovers);
        tier.id = row.Int(0);
        tier.min_score = row.Int(1);
        tier.max_score = row.Int(2);
        tier.buff_id = row.Int(3);
        max_score_buff_id = std::max(max_score_buff_id, tier.id);
    }
}

void BattleTables::parse_t_scarf(const TableSource& source) {
    t_scarfs.Clear();
    max_pf_level = 1;
    for (const Row& row : Table(source, "t_scarf")) {
        t_scarf& scarf = row.AddTo(t_scarfs);
        scarf.id = row.Int(0);
        scarf.min = row.Int(1);
        scarf.max = row.Int(2);
        scarf.pf_name = row.Text(3);
        max_pf_level = std::max(max_pf_level, scarf.id);
    }
}

}  // namespace game
