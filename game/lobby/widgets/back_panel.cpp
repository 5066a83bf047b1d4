/*
 * Shows the shared currency bar with a back button and picks, by mode, which account parts stand
 * beside the player's name. `OnInit` must run before `OnParam`, which uses the name position
 * stored there.
 */
#include "game/lobby/widgets/back_panel.h"

#include "game/net/message.h"

namespace game {

void BackPanel::OnInit() {
    Hold(*this);
    CurrencyBar::OnInit();
    // `CurrencyBar::OnInit` finds both buttons, so they can be hidden after it and not before.
    SetActive(rechag_btn_, false);
    SetActive(withdraw_btn_, false);
    OnClick("Anchor_top_left/top_left_panel/back_btn", &BackPanel::Back);
    OnClick(rechag_btn_, &BackPanel::jewelRechg);
    // Taken before `OnParam` first moves the name, so a later mode with a level can put it back.
    name_at_ = account_->Child("user_name").local_position();
}

void BackPanel::OnParam(const Params& param) {
    show_mode_ = param.Or<int>(0, kLevelAndCup);
    const int mode = show_mode_;
    const bool with_level = mode == kLevelAndCup || mode == kLevelOnly;
    SetActive(account_->Child("lv"), with_level);
    SetActive(account_->Child("exp"), with_level);
    SetActive(account_->Child("cup_btn"), mode == kLevelAndCup || mode == kCupOnly);
    account_->Child("user_name")
        .SetLocalPosition(with_level ? name_at_ : account_->Child("name_alone").local_position());
    Refresh();
}

void BackPanel::Back() { Message::add_message({.name = kBackMessage}); }

void BackPanel::jewelRechg() { Message::add_message({.name = kRechargeMessage}); }

}  // namespace game
