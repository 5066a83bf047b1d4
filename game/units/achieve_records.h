#pragma once

#include <map>
#include <string>

namespace game {

/// What a player did in one battle, for achievements. Only the local player's record is filled.
struct AchieveRecords {
    bool IsUseSkill = false;  ///< Released anything but the basic attack.
    bool useXueren = false;   ///< Took the snowman form.
    bool IsUseNormalToKill = false;
    bool IsUseSkillToKill = false;
    int killHeader = 0;  ///< Kills made while leading on score.
    int killMale = 0;
    int killFemale = 0;
    int quietKills = 0;      ///< Kills of players never hit while above a fifth of their hit points.
    int blood_ten_pert = 0;  ///< Kills made with at most a tenth of the victim's maximum hit points left.
    int killCaos = 0;        ///< Kills into grass from outside.
    int killDeath = 0;       ///< Kills made while dead.
    std::map<std::string, int> kills;  ///< By victim guid.
    std::map<int, int> bufferKill;     ///< By the id of a running timed buff; dropped when it ends.
};

}  // namespace game
