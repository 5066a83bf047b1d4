#pragma once

#include <string>
#include <vector>

#include "game/data/tables/ordered_map.h"
#include "game/data/tables/table_source.h"

namespace game {

/// The message shown for a server error code.
struct t_error {
    int id = 0;
    std::string text;
};

/// A tip of the loading screen.
struct tdic_tips {
    int id = 0;
    std::string desc;
};

/// Error texts and tips.
class NoticeTables {
public:
    static OrderedMap<int, t_error> t_errorDic;
    static std::vector<tdic_tips> t_tips;

    static const t_error* get_t_error(int id);
    /// A random tip, drawn outside the battle's shared sequence.
    static const tdic_tips* get_t_tips();

protected:
    static void parse_t_error(const TableSource& source);
    static void parse_t_tips(const TableSource& source);
};

}  // namespace game
