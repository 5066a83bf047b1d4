/*
 * Loads skills, their effects, the impacts of hits and talents into static maps, and looks them up
 * by id, skills also by level. A skill names its effect and an effect its impact by id, and users
 * follow these links through the lookups. The loaders don't check that a linked id exists; the one
 * link checked is an effect's companion, whose chain has to end.
 */
#include "game/data/tables/skill_tables.h"

#include "game/data/tables/table.h"

namespace game {
namespace {

// The column of `togather_effect`, the second `Skip` in the effect loader's list. Loading and the
// loop error share it, so the error points at the cell that was read.
constexpr int kCompanionColumn = 30;

/// An effect makes its companion at once, so a chain of them that loops would never return.
void RejectCompanionLoops(const Table& table, const OrderedMap<int, t_skill_effect>& effects) {
    // The walk starts from each row in turn, so the row reported is the first whose chain runs
    // into a loop, which need not be part of the loop itself.
    for (const Row& row : table) {
        std::size_t length = 0;
        for (auto* effect = effects.Find(row.Int(0)); effect && effect->togather_effect >= 1;
             effect = effects.Find(effect->togather_effect)) {
            // A chain without a repeat can't have more links than there are effects. With two
            // effects, 1 leading to 2 and 2 back to 1, the third step makes `length` 3, more than
            // 2, and fails. A chain ends normally at a companion below 1 or at an id that no
            // effect has.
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
    // The sum must be a level the table has: level 3 with `add` 1 needs a row for level 4, and
    // without one the result is null, not the highest level.
    return levels ? levels->Find(level + add) : nullptr;
}

const t_skill_effect* SkillTables::get_t_skill_effect(int id) { return t_skill_effects.Find(id); }
const t_skill_xiaoguo* SkillTables::get_t_skill_xiaoguo(int id) { return t_skill_xiaoguos.Find(id); }
const t_talent* SkillTables::get_t_talent(int id) { return t_talents.Find(id); }

void SkillTables::parse_t_skill(const TableSource& source) {
    constexpr Columns columns{
        &t_skill::id,      &t_skill::name,           &t_skill::level,       &t_skill::type,
        &t_skill::cd,      &t_skill::release_type,   &t_skill::range,       &t_skill::range_param,
        &t_skill::action,  &t_skill::qy_action_time, &t_skill::link_effect, &t_skill::wy_speed,
        &t_skill::wy_time, &t_skill::hy_td_time,     &t_skill::icon,        &t_skill::cost};
    t_skills.Clear();
    for (const Row& row : Table(source, "t_skill")) {
        // The row goes into a local first because its place depends on two cells, the id and the
        // level. An id is expected to repeat here, once for each level.
        t_skill skill;
        row.Read(skill, columns);
        auto& levels = t_skills[skill.id];
        // The first row of an id and level wins, the reverse of `ReplaceIn`; later ones are
        // dropped without an error.
        if (!levels.contains(skill.level)) levels[skill.level] = skill;
    }
}

void SkillTables::parse_t_skill_effect(const TableSource& source) {
    constexpr Columns columns{&t_skill_effect::id,
                              &t_skill_effect::name,
                              &t_skill_effect::skill_id,
                              &t_skill_effect::skill_type,
                              &t_skill_effect::type,
                              &t_skill_effect::range,
                              &t_skill_effect::range_param,
                              &t_skill_effect::release_pos,
                              &t_skill_effect::effect,
                              &t_skill_effect::xiaoshi_effect,
                              &t_skill_effect::is_zaxs,
                              &t_skill_effect::xiaoshi_effect1,
                              &t_skill_effect::is_jzxs,
                              &t_skill_effect::xiaoshi_effect2,
                              Skip{},
                              &t_skill_effect::fx_speed,
                              &t_skill_effect::fx_hight,
                              &t_skill_effect::fx_hight1,
                              &t_skill_effect::fx_hight2,
                              &t_skill_effect::sh_time,
                              &t_skill_effect::time,
                              &t_skill_effect::target_type,
                              &t_skill_effect::dd_type,
                              &t_skill_effect::dd_jg,
                              &t_skill_effect::is_zp,
                              &t_skill_effect::fl_num,
                              &t_skill_effect::fl_r,
                              &t_skill_effect::link_xiaoguo,
                              &t_skill_effect::link_effect,
                              &t_skill_effect::link_effect1,
                              Skip{},
                              &t_skill_effect::hit_effect};
    t_skill_effects.Clear();
    // The table is kept in a variable because its rows are walked a second time for the loop
    // check.
    const Table table(source, "t_skill_effect");
    for (const Row& row : table) {
        t_skill_effect& effect = row.AddTo(t_skill_effects);
        row.Read(effect, columns);
        // The cell is a percentage, so 150 gives 1.5. The member is a double but keeps the float's
        // rounding: 110 gives about 1.10000002, which dividing in double would not.
        effect.effect_scale = static_cast<float>(row.Int(14)) / 100.0f;  // Single precision on every peer.
        effect.togather_effect = row.Int(kCompanionColumn);
    }
    // This has to wait until all rows are in, since a companion may stand further down than the
    // effect that names it.
    RejectCompanionLoops(table, t_skill_effects);
}

void SkillTables::parse_t_skill_xiaoguo(const TableSource& source) {
    constexpr Columns columns{&t_skill_xiaoguo::id,        &t_skill_xiaoguo::name,
                              &t_skill_xiaoguo::sj_effect, &t_skill_xiaoguo::dmg_type,
                              &t_skill_xiaoguo::dmg_per,   &t_skill_xiaoguo::dmg_gd,
                              &t_skill_xiaoguo::jf_type,   &t_skill_xiaoguo::jf_dis,
                              &t_skill_xiaoguo::jf_speed,  &t_skill_xiaoguo::link_buff};
    t_skill_xiaoguos.Clear();
    for (const Row& row : Table(source, "t_skill_xiaoguo")) {
        t_skill_xiaoguo& impact = row.AddTo(t_skill_xiaoguos);
        row.Read(impact, columns);
    }
}

void SkillTables::parse_t_talent(const TableSource& source) {
    // Both descriptions are looked up in t_lang during loading and stored as strings, so a talent
    // keeps those texts until this table is loaded again.
    constexpr Columns columns{&t_talent::id,
                              Skip{},
                              Translated(&t_talent::desc1),
                              Skip{},
                              Translated(&t_talent::desc2),
                              &t_talent::max_level,
                              &t_talent::icon,
                              &t_talent::type,
                              &t_talent::param1,
                              &t_talent::param2,
                              &t_talent::param3};
    t_talents.Clear();
    for (const Row& row : Table(source, "t_talent")) {
        t_talent& talent = row.AddTo(t_talents);
        row.Read(talent, columns);
    }
}

}  // namespace game
