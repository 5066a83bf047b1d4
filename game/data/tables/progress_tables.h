#pragma once

#include <string>
#include <vector>

#include "game/data/tables/ordered_map.h"
#include "game/data/tables/reward.h"
#include "game/data/tables/table_source.h"

namespace game {

/// An account level.
struct t_exp {
    int level = 0;
    int exp = 0;  ///< Needed to reach it from the level below.
    std::vector<Rds> rewards;
    std::vector<int> tasks;
    std::vector<fQua> level_add;  ///< Bonuses while at this level.
};

/// One star of a cup tier.
struct t_cup {
    int id = 0;
    std::string name;
    int star = 0;
    int max_star = 0;
    std::string icon;
    std::string small_icon;
    std::string dai_icon;  ///< The ribbon.
    int duan = 0;          ///< The tier.
    int down = 0;          ///< The step that the weekly reset leads to.
    int sb = 0;            ///< A solo rank up to this gains a star.
    int jb = 0;            ///< A solo rank worse than this loses one; 0 never loses.
    int tsb = 0;           ///< As `sb`, for teams.
    int tjb = 0;           ///< As `jb`, for teams.
    int tsbnum = 0;        ///< The least score that gains a star in a team.
    std::vector<Rds> rewards;
};

/// The bonuses of the month card (id 1) or the year card (id 2).
struct t_vip_attr {
    int id = 0;
    std::string color;
    int first_id = 0;
    int day_id = 0;
    std::vector<fQua> attrs;
};

/// The description of an out-of-battle attribute.
struct tdic_attr {
    int id = 0;
    std::string desc;
};

/// A leaderboard.
struct tdic_rank_type {
    int id = 0;
    std::string name;
    int num = 0;
    std::string desc;
};

/// Account levels, cups, VIP cards and leaderboards.
class ProgressTables {
public:
    static OrderedMap<int, t_exp> t_exps;
    static int max_level;
    static OrderedMap<int, t_cup> t_cups;
    static OrderedMap<int, t_vip_attr> t_vip_attrs;
    static OrderedMap<int, tdic_attr> tdic_attrDic;
    static OrderedMap<int, tdic_rank_type> t_rank_type;

    static const t_exp* get_t_exp(int level);
    /// Every id past the last step gives the last step.
    static const t_cup* get_t_cup(int id);
    /// The first step of a tier.
    static const t_cup* get_t_cup_lv(int lv);
    static const t_vip_attr* get_t_vip_attr(int id);
    static const tdic_attr* get_t_attr(int id);
    /// The attribute that a bonus raises; null unless it is an out-of-battle bonus.
    static const tdic_attr* get_t_acc_add(int type, int id);
    static const tdic_rank_type* get_t_rank_type(int id);

protected:
    static void parse_t_exp(const TableSource& source);
    static void parse_t_cup(const TableSource& source);
    static void parse_t_vip_attr(const TableSource& source);
    static void parse_t_attr(const TableSource& source);
    static void parse_t_rank_type(const TableSource& source);
};

}  // namespace game
