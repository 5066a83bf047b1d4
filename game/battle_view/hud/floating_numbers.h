#pragma once

#include <deque>
#include <map>
#include <string>

#include "game/battle_view/hud/hud_support.h"

namespace game {

/// Damage, healing and announcements over a unit. Each unit's texts come out one at a time, so that a burst
/// of hits can be read.
class FloatingNumbers {
public:
    explicit FloatingNumbers(BattlePanel& hud);

    void add_text(const BattleAnimal& bp, const std::string& text, FloatingText style);
    /// Shows the text at once, pinned to where the unit is now.
    void add_text1(const BattleAnimal& bp, const std::string& text, FloatingText style);
    /// Each frame.
    void Update();

private:
    struct inner_sh_player {
        std::string num;
        FloatingText t;
    };
    /// One unit's waiting texts.
    struct sh_player_info {
        std::deque<inner_sh_player> list;
        double tm = 0;  ///< Seconds until the next may show.
    };
    /// A text on screen.
    struct util_info {
        Ref<Object> obj;
        int objid = 0;
        double time = 0;  ///< Seconds left.
    };

    void Release(const std::string& guid, sh_player_info& queue);

    bobjpool& pool_;
    Ref<Object> num_panel_;
    Ref<Object> sh_num_;
    std::map<std::string, sh_player_info> sh_player_list_;  ///< By guid.
    std::deque<util_info> sh_nums_;                         ///< Oldest first.
    DepthCycle sh_depth_{-201, -300};
};

}  // namespace game
