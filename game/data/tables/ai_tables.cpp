#include "game/data/tables/ai_tables.h"

#include "game/data/tables/table.h"

namespace game {

OrderedMap<int, t_ai_attr> AiTables::t_ai_attrs;
OrderedMap<int, t_ai_setting> AiTables::t_ai_settings;
OrderedMap<int, t_penguin> AiTables::penguins;
OrderedMap<int, std::vector<const t_penguin*>> AiTables::penguinTypeDict;
OrderedMap<int, t_penguin_num> AiTables::t_penguin_nums;
OrderedMap<int, t_boss_attr> AiTables::t_boss_attrs;
std::vector<const t_boss_attr*> AiTables::t_boss_list;

const t_ai_attr* AiTables::get_t_ai_attr(int ai_type) { return t_ai_attrs.Find(ai_type); }
const t_ai_setting* AiTables::get_t_ai_setting(int level) { return t_ai_settings.Find(level); }
const t_penguin* AiTables::get_t_penguin(int id) { return penguins.Find(id); }
const t_boss_attr* AiTables::get_t_boss_attr(int id) { return t_boss_attrs.Find(id); }

void AiTables::parse_t_ai_attr(const TableSource& source) {
    t_ai_attrs.Clear();
    for (const Row& row : Table(source, "t_ai_attr")) {
        t_ai_attr& ai = row.AddTo(t_ai_attrs);
        ai.ai_type = row.Int(0);
        ai.attack_p = row.Int(2);
        ai.attack_t = row.Int(3);
        ai.damage_p = row.Int(4);
        ai.snow_p = row.Int(5);
        ai.fire_p = row.Int(6);
        ai.exp_t = row.Int(7);
        ai.talent_p = row.Int(8);
        ai.stand_p = row.Int(9);
        ai.stand_min = row.Int(10);
        ai.stand_max = row.Int(11);
        ai.charge_attack_p = row.Int(12);
        ai.attack_player_p = row.Int(13);
    }
}

void AiTables::parse_t_ai_setting(const TableSource& source) {
    t_ai_settings.Clear();
    for (const Row& row : Table(source, "t_ai_setting")) {
        t_ai_setting& setting = row.AddTo(t_ai_settings);
        setting.level = row.Int(0);
        setting.low_ai_amount = row.Int(1);
        setting.mid_ai_amount = row.Int(2);
        setting.high_ai_amount = row.Int(3);
    }
}

void AiTables::parse_t_penguin(const TableSource& source) {
    penguins.Clear();
    penguinTypeDict.Clear();
    for (const Row& row : Table(source, "t_penguin")) {
        t_penguin& penguin = row.AddTo(penguins);
        penguin.id = row.Int(0);
        penguin.name = row.Translated(2);
        penguin.type = row.Int(3);
        penguin.role_id = row.Int(4);
        penguin.scale = row.Int(5);
        penguin.view_radius = row.Int(6);
        penguin.exp = row.Int(7);
        penguin.max_bl = row.IntFrom(0, 8);
        penguin.max_dis = row.Int(9);
        penguin.skill_id = row.Int(10);
        penguin.standp = row.Int(11);
        penguin.mint = row.Int(12);
        penguin.maxt = row.Int(13);
        penguin.b_amount = row.Int(14);
        penguin.b_pro = row.Int(15);
        penguinTypeDict[penguin.type].push_back(&penguin);
    }
}

void AiTables::parse_t_penguin_num(const TableSource& source) {
    t_penguin_nums.Clear();
    for (const Row& row : Table(source, "t_penguin_num")) {
        t_penguin_num& count = row.AddTo(t_penguin_nums);
        count.type_id = row.Int(0);
        count.num = row.Int(1);
    }
}

void AiTables::parse_t_boss_attr(const TableSource& source) {
    t_boss_attrs.Clear();
    t_boss_list.clear();
    for (const Row& row : Table(source, "t_boss_attr")) {
        t_boss_attr& boss = row.AddTo(t_boss_attrs);
        boss.id = row.Int(0);
        boss.name = row.Translated(2);
        boss.role_id = row.Int(3);
        boss.refresh_t = row.Int(4);
        boss.life_t = row.Int(5);
        boss.body_scale = row.Int(6);
        boss.birth_x = row.Int(7);
        boss.birth_y = row.Int(8);
        boss.def = row.Int(9);
        boss.skill1 = row.Int(10);
        boss.skill2 = row.Int(11);
        boss.patk_power = row.Int(12);
        boss.xl_power = row.Int(13);
        boss.bexp = row.Int(14);
        boss.bscore = row.Int(15);
        boss.maxb = row.IntFrom(boss.bexp > 0 ? 1 : 0, 16);
        boss.max_dis = row.Int(17);
        boss.toukuang_id = row.Int(18);
        boss.buff_id = row.Int(19);
        boss.wt = row.Int(20);
        boss.b_amount = row.Int(21);
        boss.b_pro = row.Int(22);
        t_boss_list.push_back(&boss);
    }
}

}  // namespace game
