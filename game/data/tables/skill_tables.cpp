#include "game/data/tables/skill_tables.h"

#include "game/data/tables/table.h"

namespace game {
namespace {

constexpr int kCompanionColumn = 30;

/// An effect makes its companion at once, so a chain of them that loops would never return.
void RejectCompanionLoops(const Table& table, const OrderedMap<int, t_skill_effect>& effects) {
    for (const Row& row : table) {
        std::size_t length = 0;
        for (auto* effect = effects.Find(row.Int(0)); effect && effect->togather_effect >= 1;
             effect = effects.Find(effect->togather_effect)) {
            if (++length > effects.size()) row.Fail(kCompanionColumn, "its companions form a loop");
        }
    }
}

}  // namespace

OrderedMap<int, OrderedMap<int, t_skill>> SkillTables::t_skills;
OrderedMap<int, t_skill_effect> SkillTables::t_skill_effects;
OrderedMap<int, t_skill_xiaoguo> SkillTables::t_skill_xiaoguos;
OrderedMap<int, t_talent> SkillTables::t_talents;

const t_skill* SkillTables::get_t_skill(int id, int level, int add) {
    const auto* levels = t_skills.Find(id);
    return levels ? levels->Find(level + add) : nullptr;
}

const t_skill_effect* SkillTables::get_t_skill_effect(int id) { return t_skill_effects.Find(id); }
const t_skill_xiaoguo* SkillTables::get_t_skill_xiaoguo(int id) { return t_skill_xiaoguos.Find(id); }
const t_talent* SkillTables::get_t_talent(int id) { return t_talents.Find(id); }

void SkillTables::parse_t_skill(const TableSource& source) {
    t_skills.Clear();
    for (const Row& row : Table(source, "t_skill")) {
        t_skill skill;
        skill.id = row.Int(0);
        skill.name = row.Text(1);
        skill.level = row.Int(2);
        skill.type = row.Int(3);
        skill.cd = row.Int(4);
        skill.release_type = row.Int(5);
        skill.range = row.Int(6);
        skill.range_param = row.Int(7);
        skill.action = row.Text(8);
        skill.qy_action_time = row.Int(9);
        skill.link_effect = row.Int(10);
        skill.wy_speed = row.Int(11);
        skill.wy_time = row.Int(12);
        skill.hy_td_time = row.Int(13);
        skill.icon = row.Text(14);
        skill.cost = row.Int(15);
        auto& levels = t_skills[skill.id];
        if (!levels.contains(skill.level)) levels[skill.level] = skill;
    }
}

void SkillTables::parse_t_skill_effect(const TableSource& source) {
    t_skill_effects.Clear();
    const Table table(source, "t_skill_effect");
    for (const Row& row : table) {
        t_skill_effect& effect = row.AddTo(t_skill_effects);
        effect.id = row.Int(0);
        effect.name = row.Text(1);
        effect.skill_id = row.Int(2);
        effect.skill_type = row.Int(3);
        effect.type = row.Int(4);
        effect.range = row.Int(5);
        effect.range_param = row.Int(6);
        effect.release_pos = row.Int(7);
        effect.effect = row.Text(8);
        effect.xiaoshi_effect = row.Text(9);
        effect.is_zaxs = row.Int(10);
        effect.xiaoshi_effect1 = row.Text(11);
        effect.is_jzxs = row.Int(12);
        effect.xiaoshi_effect2 = row.Text(13);
        effect.effect_scale = static_cast<float>(row.Int(14)) / 100.0f;  // Single precision on every peer.
        effect.fx_speed = row.Int(15);
        effect.fx_hight = row.Int(16);
        effect.fx_hight1 = row.Int(17);
        effect.fx_hight2 = row.Int(18);
        effect.sh_time = row.Int(19);
        effect.time = row.Int(20);
        effect.target_type = row.Int(21);
        effect.dd_type = row.Int(22);
        effect.dd_jg = row.Real(23);
        effect.is_zp = row.Int(24);
        effect.fl_num = row.Int(25);
        effect.fl_r = row.Int(26);
        effect.link_xiaoguo = row.Int(27);
        effect.link_effect = row.Int(28);
        effect.link_effect1 = row.Int(29);
        effect.togather_effect = row.Int(kCompanionColumn);
        effect.hit_effect = row.Int(31);
    }
    RejectCompanionLoops(table, t_skill_effects);
}

void SkillTables::parse_t_skill_xiaoguo(const TableSource& source) {
    t_skill_xiaoguos.Clear();
    for (const Row& row : Table(source, "t_skill_xiaoguo")) {
        t_skill_xiaoguo& impact = row.AddTo(t_skill_xiaoguos);
        impact.id = row.Int(0);
        impact.name = row.Text(1);
        impact.sj_effect = row.Text(2);
        impact.dmg_type = row.Int(3);
        impact.dmg_per = row.Int(4);
        impact.dmg_gd = row.Int(5);
        impact.jf_type = row.Int(6);
        impact.jf_dis = row.Int(7);
        impact.jf_speed = row.Int(8);
        impact.link_buff = row.Int(9);
    }
}

void SkillTables::parse_t_talent(const TableSource& source) {
    t_talents.Clear();
    for (const Row& row : Table(source, "t_talent")) {
        t_talent& talent = row.AddTo(t_talents);
        talent.id = row.Int(0);
        talent.desc1 = row.Translated(2);
        talent.desc2 = row.Translated(4);
        talent.max_level = row.Int(5);
        talent.icon = row.Text(6);
        talent.type = row.Int(7);
        talent.param1 = row.Int(8);
        talent.param2 = row.Int(9);
        talent.param3 = row.Int(10);
    }
}

}  // namespace game
