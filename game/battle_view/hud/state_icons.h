#pragma once

#include <map>
#include <optional>
#include <vector>

#include "game/shell/prelude.h"

namespace game {

class BattleAnimalPlayer;

/// A row of draining icons, one for each abnormal state of the local player, and the veil of blindness.
/// A state is an attribute slot that `t_battle_attr` marks as bad.
class StateIcons {
public:
    explicit StateIcons(const Object& hud);

    /// Starts over from the buffs that the player has now.
    void InitUnNormalState();
    /// The player has been given that buff.
    void UnNormalState(int buff_id);
    /// One frame.
    void UnNormalStateAnimation();
    /// Other players' blindness is ignored.
    void zhimang(const BattleAnimalPlayer& bp, bool flag);

private:
    struct ShownState {
        int id = 0;
        int total = 0;  ///< The frames it had left when it last started.
    };

    void Start(int id);
    void AdjustUnNormalStatePos();
    /// False once the state has run out.
    bool Drain(const ShownState& state);
    /// The frame at which the state ends, or 0 when no buff imposes it; none for what is not a state.
    static std::optional<int> UpdateSkillBuffer(int buffer_id);

    Ref<Object> row_;  ///< Lays the shown icons out in the order of their children.
    std::map<int, Ref<Object>> un_normal_state_pools_;
    std::vector<ShownState> un_normal_states_time;  ///< By id, which is their order from left to right.
    Ref<Object> zhimang_;
};

}  // namespace game
