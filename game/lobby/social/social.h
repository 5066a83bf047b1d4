#pragma once

#include <cstdint>
#include <string>

namespace game {

/// A player recommended as a team-mate, in the shape of a relation.
struct Social {
    uint64_t guid = 0;
    uint64_t player_guid = 0;
    uint64_t target_guid = 0;
    std::string name;
    int cup = 0;
    int avatar = 0;
    int toukuang = 0;
    int level = 0;
    int sex = 0;
    int stype = 0;
    int gold = 0;
    int verify = 0;
};

}  // namespace game
