#pragma once

#include <string>
#include <vector>

#include "game/data/tables/ordered_map.h"
#include "game/data/tables/table_source.h"

namespace game {

/// How a robot player of one strength behaves. Each `_p` is a percentage.
struct t_ai_attr {
    int ai_type = 0;  ///< 1 low, 2 middle, 3 high.
    int attack_p = 0;
    int attack_t = 0;  ///< The cooldown of its basic attack.
    int damage_p = 0;
    int snow_p = 0;
    int fire_p = 0;  ///< Dodging a meteor.
    int exp_t = 0;
    int talent_p = 0;  ///< 1: it chooses its own talents.
    int stand_p = 0;
    int stand_min = 0;
    int stand_max = 0;
    int charge_attack_p = 0;
    int attack_player_p = 0;
};

/// The robots that fill a match for a player of `level`.
struct t_ai_setting {
    int level = 0;
    int low_ai_amount = 0;
    int mid_ai_amount = 0;
    int high_ai_amount = 0;
};

/// A roaming creature.
struct t_penguin {
    int id = 0;
    std::string name;
    int type = 0;
    int role_id = 0;
    int scale = 0;  ///< In hundredths.
    int view_radius = 0;
    int exp = 0;
    int max_bl = 0;  ///< The largest dropped piece, less 1.
    int max_dis = 0;
    int skill_id = 0;
    int standp = 0;  ///< The chance of standing still.
    int mint = 0;    ///< Idle time in seconds.
    int maxt = 0;
    int b_amount = 0;  ///< Extra pick-ups dropped.
    int b_pro = 0;     ///< The chance of those.
};

/// How many creatures of a type a battle spawns.
struct t_penguin_num {
    int type_id = 0;
    int num = 0;
};

struct t_boss_attr {
    int id = 0;
    std::string name;
    int role_id = 0;
    int refresh_t = 0;  ///< Seconds into the battle at which it spawns.
    int life_t = 0;     ///< Seconds it stays.
    int body_scale = 0;
    int birth_x = 0;
    int birth_y = 0;
    int def = 0;
    int skill1 = 0;
    int skill2 = 0;
    int patk_power = 0;  ///< The power of a plain attack.
    int xl_power = 0;    ///< The power of a charged attack.
    int bexp = 0;
    int bscore = 0;
    int maxb = 0;  ///< The largest dropped piece.
    int max_dis = 0;
    int toukuang_id = 0;
    int buff_id = 0;  ///< The pick-up it drops.
    int wt = 0;
    int b_amount = 0;  ///< Extra pick-ups dropped.
    int b_pro = 0;     ///< The chance of those.
};

/// Robot players, creatures and bosses.
class AiTables {
public:
    static OrderedMap<int, t_ai_attr> t_ai_attrs;
    static OrderedMap<int, t_ai_setting> t_ai_settings;
    static OrderedMap<int, t_penguin> penguins;
    static OrderedMap<int, std::vector<const t_penguin*>> penguinTypeDict;
    static OrderedMap<int, t_penguin_num> t_penguin_nums;
    static OrderedMap<int, t_boss_attr> t_boss_attrs;
    static std::vector<const t_boss_attr*> t_boss_list;

    static const t_ai_attr* get_t_ai_attr(int ai_type);
    static const t_ai_setting* get_t_ai_setting(int level);
    static const t_penguin* get_t_penguin(int id);
    static const t_boss_attr* get_t_boss_attr(int id);

protected:
    static void parse_t_ai_attr(const TableSource& source);
    static void parse_t_ai_setting(const TableSource& source);
    static void parse_t_penguin(const TableSource& source);
    static void parse_t_penguin_num(const TableSource& source);
    static void parse_t_boss_attr(const TableSource& source);
};

}  // namespace game
