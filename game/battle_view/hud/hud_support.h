#pragma once

#include <optional>

#include "game/battle/battle_players.h"
#include "game/battle_view/hud/arrow_geometry.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/shell/prelude.h"

// What several members of BattlePanel need.

namespace game {

/// Of `BattlePlayers::POWERUP` energy each.
inline constexpr int kEnergyCells = 3;

inline bool IsTeamBattle() { return BattlePlayers::battle_type == battle_kind::kTeam; }

/// A routine's wait of real time, whatever the engine's time scale.
inline engine::WaitAwaiter WaitForMinus(float seconds = 1) { return engine::RealSeconds(seconds); }

/// Hands out panel depths from `first` down to `last`, round and round.
class DepthCycle {
public:
    DepthCycle(int first, int last) : first_(first), last_(last), next_(first) {}

    int Take() {
        const int depth = next_;
        next_ = depth > last_ ? depth - 1 : first_;
        return depth;
    }

private:
    int first_;
    int last_;
    int next_;
};

/// Has the pictures and letters that the hidden parts of `tree` would show drawn behind the loading screen,
/// as a battle comes to show them; what shows already is drawn by the first frame.
void PrepareHidden(const Object& tree);
/// Has the pictures that `sprite` would show as each of `icons` drawn behind the loading screen, as a battle
/// comes to show one of them, and leaves it showing what it did.
void PrepareIcons(Sprite& sprite, const std::vector<std::string>& icons);

/// The unit has a model, and that has not faded out.
bool IsModelVisible(const BattleAnimal& bp);

/// In interface units.
Vec2 ScreenSize();
/// From the local player to the unit, in world units; none while the unit is on screen.
std::optional<Vec2> DirectionIfOffScreen(const BattleAnimal& target);
void SetPose(Object& arrow, const ArrowPose& pose);

struct Portrait {
    int role_id = 0;
    int frame = 0;
};

Portrait PortraitOf(const BattleAnimal& bp);
/// The unit's role in its frame. Empty for a role without a portrait.
Ref<Object> AddPortrait(Portrait who, Object& parent, Vec2 position = {});

}  // namespace game
