#pragma once

#include "game/lobby/hall/pop_out.h"

namespace game {

/// A card for each battle mode, with the day's battle counter. Cards are named by their position in t_mode.
class ModePicker {
public:
    enum Mode : int { kOffline, kSingle, kTeam };

    explicit ModePicker(BEventListener& hall);

    void OpenModePanel();
    void HideModePanel() { view_.Close(); }
    /// At once, where HideModePanel shrinks it first.
    void CloseModePanel() { view_.Hide(); }
    static void StartGame(int mode);

private:
    void InitModePanel();
    void ShowDailyCounter() const;
    void AddCard(int mode, Object& cards);
    void ModeDetail(int mode) const;

    BEventListener& hall_;
    PopOut view_;
    Ref<Object> mode_detail_;
};

}  // namespace game
