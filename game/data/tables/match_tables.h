#pragma once

#include <string>
#include <vector>

#include "game/data/tables/ordered_map.h"
#include "game/data/tables/table_source.h"

namespace game {

/// A battle mode offered in the hall.
struct tdic_mode {
    int id = 0;
    std::string name1;
    std::string name2;  ///< Subtitle.
    int exp = 0;
    std::string icon;  ///< Also used with "_bg" and "_title" appended.
    std::string desc;
    int level = 0;
    int ticketCostNum = 0;  ///< With four implied decimals.
    std::string opentime1;
    std::string opentime2;
};

/// A quick chat message.
struct t_battle_msg {
    int id = 0;
    std::string msg;
};

struct t_teamid {
    int id = 0;
    std::string name;
};

/// How many instances of an effect to make before a battle.
struct tdic_preload {
    std::string name;
    int num = 0;
};

/// What surrounds a battle: modes, team and robot names, quick messages and preloaded effects.
class MatchTables {
public:
    /// The key in `t_names` of the robot players' names.
    static constexpr int kRobotNames = 3;
    /// The seats of an offline battle: the player's and those of the robots that fill the rest, a team each.
    static constexpr int kOfflineSeats = 6;

    static std::vector<const tdic_mode*> t_mode;  ///< In the order the hall shows them.
    static OrderedMap<int, tdic_mode> t_mode_dic;
    static OrderedMap<int, t_battle_msg> t_battle_msgs;
    static std::vector<const t_battle_msg*> l_battle_msg;
    static OrderedMap<int, t_teamid> t_teamids;
    static OrderedMap<int, std::vector<std::string>> t_names;  ///< Keys 1 to 3, one per column.
    static std::vector<tdic_preload> t_preload;

    static const tdic_mode* get_tdic_mode(int id);
    static const t_battle_msg* get_t_battle_msg(int id);
    static const t_teamid* get_t_teamid(int id);

protected:
    static void parse_t_mode(const TableSource& source);
    static void parse_t_battle_msg(const TableSource& source);
    static void parse_t_teamid(const TableSource& source);
    static void parse_t_name(const TableSource& source);
    static void parse_t_preload(const TableSource& source);
};

}  // namespace game
