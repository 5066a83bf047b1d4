#pragma once

#include "game/lobby/widgets/currency_bar.h"

namespace game {

/// The bar of the full-screen panels (see FullScreenPanel): `{mode}`, as an int. Its buttons only post
/// messages.
class BackPanel : public SharedBar<BackPanel> {
public:
    /// What shows beside the name.
    enum Mode : int { kLevelAndCup, kCupOnly, kLevelOnly, kNameOnly };

    static constexpr const char* kBackMessage = "back_panel_msg";
    static constexpr const char* kRechargeMessage = "back_panel_recharge";

    void OnInit() override;
    void OnParam(const Params& param) override;

    void Back();
    void jewelRechg();

private:
    void OnDestroy() override { show_mode_ = kLevelAndCup; }

    int show_mode_ = kLevelAndCup;  ///< A Mode.
    Vec3 name_at_;                  ///< Above the level, by the template.
};

}  // namespace game
