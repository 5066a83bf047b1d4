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
};

}  // namespace game
