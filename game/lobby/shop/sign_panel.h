#pragma once

#include "game/lobby/widgets/request_guard.h"
#include "game/shell/prelude.h"

namespace game {

/// The seven-day sign-in: today's reward is claimed once, and tripled while a VIP card runs.
class SignPanel : public BEventListener {
public:
    void OnInit() override;

    void GetReward();
    void ClosePanel() { CloseSelf(); }

private:
    void InitSignPanel();
    void FillDay(Object& cell, int day);
    void CheckItem(Object& icon);
    void SMSG_SIGN();

    RequestGuard request_;
    /// Where the first day stands, and the steps to the next day and to the next line, as the template has
    /// them.
    Vec3 sign_pos_;
    float space_x_ = 0;
    float space_y_ = 0;
    int days_in_line_ = 1;
};

}  // namespace game
