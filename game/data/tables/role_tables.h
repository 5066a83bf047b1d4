#pragma once

#include <string>
#include <vector>

#include "game/data/tables/ordered_map.h"
#include "game/data/tables/reward.h"
#include "game/data/tables/table_source.h"

namespace game {

struct t_role : tdic_reward {
    /// The `type` of roles that players can own.
    static constexpr int kPlayable = 0;

    /// Values of `get_type`.
    enum Source : int {
        kByFragments = 0,
        kByAccountLevel = 1,
        kByShop = 2,
        kByFirstRecharge = 3,
        kByVipCard = 4
    };
};

/// The price of raising a role to `level`.
struct tdic_role_level {
    int level = 0;
    int suipian_cost = 0;        ///< Fragments.
    std::vector<int> gold_cost;  ///< By role colour.

    /// The gold for a role of that colour, after the discount of the player whose attributes are given.
    int get_gold_cost(int color, const OutAttrReader& out_attr) const;
    /// The same for the signed-in player; defined with the player store.
    int get_gold_cost(int color) const;
};

/// One effect of a role that grows with the role's level.
struct SAttr {
    int type = 0;
    int param1 = 0;
    int param2 = 0;
    int param3 = 0;  ///< The value at level 1.
    int param4 = 0;  ///< The growth per level.

    int param_value(int level) const { return param3 + (level - 1) * param4; }
};

/// A role's passive.
struct t_role_buff : SAttr {
    int id = 0;
    std::string name;
    std::string desc;
};

struct t_role_skill {
    int id = 0;
    std::string name;
    std::string desc;
    std::vector<SAttr> attrs;
};

/// The roles: what they are, what they can do and what levelling them costs.
class RoleTables {
public:
    static OrderedMap<int, t_role> t_roles;
    static std::vector<int> t_role_blue_ids;  ///< The roles of colour 1.
    static OrderedMap<int, t_role_buff> t_role_buffs;
    static OrderedMap<int, t_role_skill> t_role_skills;
    static OrderedMap<int, tdic_role_level> t_role_level;
    static int max_role_lev;

    static const t_role* get_t_role(int id);
    static const t_role_buff* get_t_role_buff(int id);
    static const t_role_skill* get_t_role_skill(int id);
    static const tdic_role_level* get_t_role_level(int level);

protected:
    static void parse_t_role(const TableSource& source);
    static void parse_t_role_buff(const TableSource& source);
    static void parse_t_role_skill(const TableSource& source);
    static void parse_t_role_level(const TableSource& source);
};

}  // namespace game
