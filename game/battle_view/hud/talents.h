#pragma once

// What the display says about talents, free of widgets.

#include <map>
#include <string>
#include <vector>

namespace game {

struct battle_player;
struct t_talent;

/// Levels by talent id.
using TalentLevels = std::map<int, int>;

TalentLevels OwnedTalents(const battle_player& player);
/// 0 for a talent that is not owned.
int TalentLevel(const battle_player& player, int id);
/// The talents below their top level, in table order.
std::vector<const t_talent*> TalentCandidates(const battle_player& player);

/// One reel of the roll: it stops on `offer`.
struct TalentReel {
    const t_talent* above;
    const t_talent* offer;
    const t_talent* below;
};

/// Up to three reels with different offers. A reel repeats a talent only when there are fewer than three.
std::vector<TalentReel> DrawTalentReels(const std::vector<const t_talent*>& candidates);

std::string TalentName(const t_talent& talent, int level);
/// What the talent gives at that level.
double TalentValue(const t_talent& talent, int level);
std::string TalentEffect(const t_talent& talent, double value);

}  // namespace game
