#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/shell/engine_names.h"

namespace game {

class BattlePanel;
struct TalentReel;

/// The choice of a talent: three reels that spin by the world's frames and stop on one offer each.
class TalentRoll {
public:
    explicit TalentRoll(BattlePanel& hud);

    /// Starts a roll, unless one is showing or there is nothing left to learn.
    void ShowTalentPanel();
    /// A running roll goes on unseen.
    void HideTalentPanel();
    /// Raises the offer by that much above its usual place, to clear a taller row of talents.
    void Lift(float height);
    /// Picks the card of that number, "1" to "3", if the reels have stopped.
    void PickByKey(const std::string& number);
    /// Sends the card's talent as the pick; its flight starts when the world has applied it.
    void Pick(Object& card);
    /// The card from which the talent was picked first, now that the world has applied that pick.
    Ref<Object> TakePick(int talent_id);

private:
    /// One spinning area.
    struct roll_task_unit {
        Ref<Object> area;
        double delay = 0;  ///< Seconds before it starts; it then catches up with the others.
        double s = 0;      ///< The distance still to go.
        int lt = 0;        ///< The frame up to which it has moved.
    };

    struct roll_task {
        int last_t = 0;  ///< The frame at which it was set up.
        std::vector<roll_task_unit> process;
    };

    /// A pick that has been sent and not yet applied.
    struct talent_ck_msg {
        int talent_id = 0;
        Ref<Object> objt;
    };

    void RollObj();
    void SetUp();
    void ShowReel(const std::string& area_name, const TalentReel& reel);
    static void Spin(roll_task_unit& reel);
    void SetCardsTouchable(bool touchable);

    BattlePanel& hud_;
    Ref<Object> talent_show_panel_;
    Ref<Object> talent_title_panel_;
    /// Where the template puts the offer, before any lift.
    Vec2 panel_offset_;
    Vec2 title_offset_;
    std::optional<roll_task> roll_process;
    std::vector<talent_ck_msg> talent_time_list;
};

}  // namespace game
