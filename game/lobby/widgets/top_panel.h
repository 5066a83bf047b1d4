#pragma once

#include "game/lobby/widgets/currency_bar.h"

namespace game {

/// The hall's bar: adds the portrait and the ways to the token exchange.
class TopPanel : public SharedBar<TopPanel> {
public:
    void OnInit() override;
    void ShowAccount() override;

private:
    void OpenUserZonePanel();
    void SwitchSuccess() { Refresh(); }
};

}  // namespace game
