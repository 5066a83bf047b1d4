#pragma once

#include "game/battle_view/hud/hud_support.h"

namespace game {

/// The boss's health and time left, and the timer of the crown that it drops.
class BossInfo {
public:
    explicit BossInfo(BattlePanel& hud);

    // Ten times a second.
    void UpdateBossInfo();
    /// Has each boss's head drawn, which the bar shows once one comes.
    void Prepare();
    void XueGuaiBuff();

    void ShowBuffDescription(bool shown) { boss_buff_obj_->Child("desc").SetActive(shown); }

private:
    Ref<Object> boss_info_;
    Ref<Object> boss_buff_obj_;
    bool init_ = false;  ///< Portrait and name are written.
};

}  // namespace game
