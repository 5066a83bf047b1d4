#pragma once

#include <string>
#include <vector>

#include "game/data/tables/ordered_map.h"
#include "game/data/tables/table_source.h"

namespace game {

/// One in-battle level, and what defeating a unit of that level yields.
struct t_battle_exp {
    int level = 0;
    int exp = 0;   ///< The level is reached above this much experience.
    int gexp = 0;  ///< Given to the killer.
    int bexp = 0;  ///< Dropped on the ground.
    int bscore = 0;
    int max_bl = 0;  ///< The largest dropped piece.
    int max_dis = 0;
    int huifu = 0;       ///< Percent of hit points restored on reaching the level.
    int item_num2 = 0;   ///< Attempts at dropping a pick-up.
    int item_rate2 = 0;  ///< The percent chance of each.
};

/// A size tier, reached by score.
struct t_bodysize {
    int id = 0;
    int score = 0;
    int scale = 0;  ///< In hundredths.
    int dis = 0;
    int snowsize = 0;  ///< The snowball's size bonus, in hundredths.
};

/// A pick-up.
struct t_battle_item {
    int id = 0;
    std::string name;
    int type = 0;
    std::string effect;   ///< Its model on the ground.
    std::string geffect;  ///< Shown on the unit that takes it.
    int skill = 0;
    int max = 0;
    std::string desc;
    int icon = 0;
    int param1 = 0;
    int param2 = 0;
};

/// One change made by a buff: `ptype` 1 adds `param2` to attribute `param1`, other types impose a state.
struct pattr {
    int ptype = 0;
    int param1 = 0;
    int param2 = 0;
};

struct t_battle_buff {
    int id = 0;
    std::string name;
    int effect_type = 0;  ///< A unit shows one effect per type; 0 shows none.
    std::string effect;
    std::string effect_end;
    std::string effect_bone;
    std::vector<pattr> attr;
    int time = 0;
};

/// How a battle attribute shows as a state icon.
struct t_battle_attr {
    int id = 0;
    int isBadState = 0;  ///< 0: not shown; 1: harmful; 2: harmful while negative.
    std::string icon;
    std::string icon_bg;
};

/// One choice of a spawn area.
struct t_battle_refresh_item {
    int id = 0;
    std::string name;
    int amount = 0;
    int wt = 0;  ///< Weight; 0 is never chosen.
};

/// A square in which pick-ups spawn.
struct t_battle_item_pos {
    int id = 0;
    std::string name;
    int pos_x = 0;
    int pos_y = 0;
    int max_dis = 0;  ///< Half its width.
    int max_amount = 0;
    std::vector<t_battle_refresh_item> bts;  ///< Always twelve, empty ones included.
};

/// The buff of players whose score is in [min_score, max_score).
struct t_hp_recover {
    int id = 0;
    int min_score = 0;
    int max_score = 0;
    int buff_id = 0;
};

/// The cape of players whose score is in [min, max).
struct t_scarf {
    int id = 0;
    int min = 0;
    int max = 0;
    std::string pf_name;  ///< The part of the cape model to show.
};

/// The numbers that tune a battle. Every peer must hold the same.
class BattleTables {
public:
    static OrderedMap<int, t_battle_exp> t_battle_exps;
    static int max_battle_level;
    static OrderedMap<int, t_bodysize> t_bodysizes;
    static int max_score_level;
    static OrderedMap<int, t_battle_item> t_battle_items;
    static std::vector<const t_battle_item*> t_battle_ability_ball;  ///< The pick-ups of type 3.
    static OrderedMap<int, t_battle_buff> t_battle_buffs;
    static OrderedMap<int, t_battle_attr> t_battle_attrs;
    static OrderedMap<int, t_battle_item_pos> t_battle_refresh_items;
    static OrderedMap<int, t_hp_recover> t_hp_recovers;
    static int max_score_buff_id;
    static OrderedMap<int, t_scarf> t_scarfs;
    static int max_pf_level;

    static const t_battle_exp* get_t_battle_exp(int level);
    static const t_bodysize* get_t_bodysize(int id);
    static const t_battle_item* get_t_battle_item(int id);
    static const t_battle_buff* get_t_battle_buff(int id);
    static const t_battle_attr* get_t_battle_attr(int id);
    static const t_hp_recover* get_t_hp_recover(int id);
    static const t_scarf* get_t_scarf(int id);

protected:
    static void parse_t_battle_exp(const TableSource& source);
    static void parse_t_bodysize(const TableSource& source);
    static void parse_t_battle_item(const TableSource& source);
    static void parse_t_battle_buff(const TableSource& source);
    static void parse_t_battle_attr(const TableSource& source);
    static void parse_t_battle_item_pos(const TableSource& source);
    static void parse_t_hp_recover(const TableSource& source);
    static void parse_t_scarf(const TableSource& source);
};

}  // namespace game
