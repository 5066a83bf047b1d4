#pragma once

#include <string>

#include "game/data/tables/ordered_map.h"
#include "game/data/tables/table_source.h"

namespace game {

class BattleAnimal;

/// One level of a skill. Times are in milliseconds, distances in world units.
struct t_skill {
    int id = 0;
    std::string name;
    int level = 0;
    int type = 0;
    int cd = 0;
    int release_type = 0;  ///< How it is aimed and released.
    int range = 0;
    int range_param = 0;
    std::string action;
    int qy_action_time = 0;  ///< Wind-up.
    int link_effect = 0;     ///< The t_skill_effect it releases.
    int wy_speed = 0;        ///< The caster's own movement during the skill.
    int wy_time = 0;
    int hy_td_time = 0;  ///< Pause after the release.
    std::string icon;
    int cost = 0;

    // These depend on the caster, and are defined with the battle's units.
    int get_range(const BattleAnimal& bp) const;
    int get_range_param(const BattleAnimal& bp) const;
    int get_cd(const BattleAnimal& bp) const;
};

/// What a skill puts into the world: a projectile, an area, a wall.
struct t_skill_effect {
    int id = 0;
    std::string name;
    int skill_id = 0;
    int skill_type = 0;
    int type = 0;
    int range = 0;
    int range_param = 0;
    int release_pos = 0;  ///< 1: leaves from the hand, not from the caster's centre.
    std::string effect;
    std::string xiaoshi_effect;  ///< Shown when it vanishes.
    int is_zaxs = 0;             ///< 1: vanishes at an obstacle.
    std::string xiaoshi_effect1;
    int is_jzxs = 0;  ///< 1: vanishes on hitting a unit.
    std::string xiaoshi_effect2;
    double effect_scale = 0;
    int fx_speed = 0;  ///< Flight speed.
    int fx_hight = 0;
    int fx_hight1 = 0;
    int fx_hight2 = 0;
    int sh_time = 0;  ///< Delay before it hurts.
    int time = 0;
    int target_type = 0;
    int dd_type = 0;       ///< 1: hits repeatedly.
    double dd_jg = 0;      ///< Time between repeated hits.
    int is_zp = 0;         ///< 1: shakes a nearby camera.
    int fl_num = 0;        ///< How many are released in a fan.
    int fl_r = 0;          ///< Degrees between them.
    int link_xiaoguo = 0;  ///< The impact of a hit.
    int link_effect = 0;
    int link_effect1 = 0;
    int togather_effect = 0;
    int hit_effect = 0;

    // These depend on the caster, and are defined with the battle's units.
    int get_range(const BattleAnimal& bp, int zhen) const;
    int get_range_param(const BattleAnimal& bp, int zhen) const;
    double get_effect_scale(const BattleAnimal& bp, int zhen) const;
    int get_fx_speed(const BattleAnimal& bp) const;
};

/// The impact of a hit.
struct t_skill_xiaoguo {
    int id = 0;
    std::string name;
    std::string sj_effect;  ///< Shown on the unit that is hit.
    int dmg_type = 0;
    int dmg_per = 0;  ///< Percent of the attacker's attack.
    int dmg_gd = 0;   ///< Fixed damage.
    int jf_type = 0;  ///< Knock-back.
    int jf_dis = 0;
    int jf_speed = 0;
    int link_buff = 0;
};

/// An upgrade offered on levelling up in battle.
struct t_talent {
    int id = 0;
    std::string desc1;
    std::string desc2;
    int max_level = 0;
    std::string icon;
    int type = 0;
    int param1 = 0;
    int param2 = 0;
    int param3 = 0;
};

/// Skills, their effects and impacts, and talents.
class SkillTables {
public:
    static OrderedMap<int, OrderedMap<int, t_skill>> t_skills;  ///< By id, then by level.
    static OrderedMap<int, t_skill_effect> t_skill_effects;
    static OrderedMap<int, t_skill_xiaoguo> t_skill_xiaoguos;
    static OrderedMap<int, t_talent> t_talents;

    /// The row of level `level + add`.
    static const t_skill* get_t_skill(int id, int level, int add = 0);
    static const t_skill_effect* get_t_skill_effect(int id);
    static const t_skill_xiaoguo* get_t_skill_xiaoguo(int id);
    static const t_talent* get_t_talent(int id);

protected:
    static void parse_t_skill(const TableSource& source);
    static void parse_t_skill_effect(const TableSource& source);
    static void parse_t_skill_xiaoguo(const TableSource& source);
    static void parse_t_talent(const TableSource& source);
};

}  // namespace game
