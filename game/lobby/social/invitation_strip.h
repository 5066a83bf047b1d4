#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/net/proto/fwd.h"
#include "game/shell/prelude.h"

namespace game {

/// The pending team invitations, newest on top: one for each inviter, each with its own countdown.
class InvitationStrip {
public:
    InvitationStrip(BEventListener& panel, Object& strip);

    void Add(const protocol::game::smsg_team_invert& invitation);
    void Remove(uint64_t inviter);
    void Clear();
    /// Counts down; call once a second.
    void RefreshInvertList();
    /// The strip is the hall's: while another screen stands in the hall's place, the invitations wait unseen
    /// and go on counting down.
    void ShowOverHall(bool hall_shown);

private:
    struct Invitation {
        uint64_t inviter = 0;
        std::string text;
        int seconds_left = 0;
    };

    void InitInvertList();
    void AddRow();
    /// The rows stay until the server has answered.
    static void Accept(uint64_t inviter);

    BEventListener& panel_;
    Ref<Object> strip_;
    Ref<ScrollView> view_;  ///< Shows a few rows at once.
    Ref<Grid> grid_;        ///< Its rows are reused by position.
    std::vector<Invitation> invert_list_;
    bool hall_shown_ = false;
};

}  // namespace game
