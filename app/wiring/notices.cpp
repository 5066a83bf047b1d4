// The lobby's pop-ups, and what listens for social events on every screen.

#include "game/data/store_hooks.h"
#include "game/flow/flow_hooks.h"
#include "game/flow/server_hooks.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/lobby/profile/level_up_panel.h"
#include "game/lobby/profile/new_achieve_panel.h"
#include "game/lobby/profile/role_get_panel.h"
#include "game/lobby/shop/shop_panel.h"
#include "game/lobby/social/chat_panel.h"
#include "game/lobby/social/friend_panel.h"
#include "game/lobby/social/mail_panel.h"
#include "game/lobby/social/notice_panel.h"

namespace app {

using namespace game;

// The name given to Register is plain text beside the type, so renaming a class does not change
// it.
void WireNotices() {
    GUIRoot::Register<NoticePanel>("NoticePanel");
    GUIRoot::Register<AchieveAnimation>("AchieveAnimation");
    GUIRoot::Register<NewAchievePanel>("NewAchievePanel");
    GUIRoot::Register<LevelUpPanel>("LevelUpPanel");
    GUIRoot::Register<RoleGetPanel>("RoleGetPanel");

    ViewHooks::close_achievement_backdrop = &AchieveAnimation::CloseBG;
    // ShopPanel itself is registered in WireShop; only this hook of it is filled here.
    ServerHooks::refresh_roll_reward = &ShopPanel::RefreshRollReward;

    StoreHooks::clear_unread_list = &FriendPanel::ClearUnreadList;
    GUIRoot::Register<FriendPanel>("FriendPanel");
    GUIRoot::Register<ChatPanel>("ChatPanel");
    GUIRoot::Register<MailPanel>("MailPanel");
    // The hooks from here to AddUnreadMsg go to FriendPanel under the same names, so a changed
    // signature there has to fit the hook as well.
    SocialHooks::AddBlack = &FriendPanel::AddBlack;
    SocialHooks::SMSG_SOCIAL_ADD = &FriendPanel::SMSG_SOCIAL_ADD;
    SocialHooks::SMSG_SOCIAL_DELETE = &FriendPanel::SMSG_SOCIAL_DELETE;
    SocialHooks::SMSG_SOCIAL_STAT = &FriendPanel::SMSG_SOCIAL_STAT;
    SocialHooks::ReceiveGift = &FriendPanel::ReceiveGift;
    SocialHooks::ShowTip = &FriendPanel::ShowTip;
    SocialHooks::GetUnreadNum = &FriendPanel::GetUnreadNum;
    SocialHooks::AddUnreadMsg = &FriendPanel::AddUnreadMsg;

    // Saving and checking the list are bound by address, with no test here for an existing panel,
    // unlike the two NoticePanel hooks below.
    SocialHooks::SaveSocialList = &NoticePanel::SaveSocialList;
    SocialHooks::CheckSocialList = &NoticePanel::CheckSocialList;
    SocialHooks::DelSocialMsg = [](uint64_t guid) {
        // Instance is read at the moment of the call. With no panel there is nothing to delete
        // from, and the call does nothing.
        if (NoticePanel::Instance) NoticePanel::Instance->DelSocialMsg(guid);
    };
    LobbyHooks::drop_invitations = [] {
        // Dropping invitations is likewise skipped while no NoticePanel exists, so the caller need
        // not check first.
        if (NoticePanel::Instance) NoticePanel::Instance->FiniInvert();
    };
}

}  // namespace app
