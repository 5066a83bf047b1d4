#pragma once

#include <deque>

#include "game/battle_view/hud/hud_support.h"
#include "game/lobby/widgets/stride.h"

namespace game {

/// The set phrases of a team battle: the list to pick from, and those of the team on screen.
class QuickMessages {
public:
    explicit QuickMessages(BattlePanel& hud);

    /// The kind of battle is known.
    void Reset() { kjmsg_->SetActive(IsTeamBattle()); }
    void ToggleList();
    /// `sender_label`, which may be empty, flashes when the message appears.
    void ShowBattleInsideMsg(const BattleAnimalPlayer& sender, const t_battle_msg& row,
                             Ref<Label> sender_label);
    /// Each frame.
    void Update();

private:
    struct team_msg_info {
        float tm = 0;  ///< Real seconds left.
        Ref<Object> go;
        Ref<Label> lb;
    };

    void InitBattleMsg();
    void BattleMsgClick(int id);

    BattlePanel& hud_;
    Ref<Object> kjmsg_;
    Ref<Object> JlMsgRoot_;
    Ref<Object> JlMsgItem_;
    Stride entry_places_;
    Ref<Object> team_msg_panel_;
    Ref<Object> team_msg_item_;
    std::deque<team_msg_info> team_msg_queues_;  ///< Oldest first.
};

}  // namespace game
