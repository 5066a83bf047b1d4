#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/net/proto/fwd.h"
#include "game/shell/hook.h"
#include "game/shell/s_net_message.h"

namespace game {

/// What signing in needs of the account screen.
struct AccountScreenHooks {
    /// The text of the token field: `StartPanel::getToken`.
    static inline Hook<std::string()> get_token{"AccountScreenHooks::get_token"};
    /// A step towards signing in has failed, perhaps with no view shown: `StartPanel::OfferRetry`.
    static inline Hook<void()> show_start_view{"AccountScreenHooks::show_start_view"};
};

/// What the links and the global server messages tell the lobby.
struct ServerHooks {
    /// `LuaAchieve::OnInit`
    static inline Hook<void()> reset_achievements{"ServerHooks::reset_achievements"};
    /// `LuaAchieve::TTypeChange`
    static inline Hook<void()> check_battle_achievements{"ServerHooks::check_battle_achievements"};
    /// `ShopPanel::RefreshRollReward`
    static inline Hook<void()> refresh_roll_reward{"ServerHooks::refresh_roll_reward"};
    /// `SharePanel::InitPanel`, when that screen is open.
    static inline Hook<void()> refresh_share_panel{"ServerHooks::refresh_share_panel"};
    /// Sets `HallPanel::tip_battle_message` and `tip_battle_flag`; none withdraws the offer.
    static inline Hook<void(std::optional<s_net_message> has_battle)> offer_rejoin{
        "ServerHooks::offer_rejoin"};
};

/// What friend events tell the social screens.
struct SocialHooks {
    // FriendPanel.
    static inline Hook<void(const protocol::game::smsg_social_add&)> SMSG_SOCIAL_ADD{
        "SocialHooks::SMSG_SOCIAL_ADD"};
    static inline Hook<void(const protocol::game::smsg_social_delete&)> SMSG_SOCIAL_DELETE{
        "SocialHooks::SMSG_SOCIAL_DELETE"};
    static inline Hook<void(const protocol::game::smsg_social_stat&)> SMSG_SOCIAL_STAT{
        "SocialHooks::SMSG_SOCIAL_STAT"};
    static inline Hook<void(const protocol::game::smsg_social_gift_receive&)> ReceiveGift{
        "SocialHooks::ReceiveGift"};
    static inline Hook<void(const kez::social_t&)> AddBlack{"SocialHooks::AddBlack"};
    static inline Hook<int(uint64_t guid)> GetUnreadNum{"SocialHooks::GetUnreadNum"};
    static inline Hook<void(uint64_t guid, int delta)> AddUnreadMsg{"SocialHooks::AddUnreadMsg"};
    static inline Hook<void()> ShowTip{"SocialHooks::ShowTip"};

    // ZonePanel.
    static inline Hook<void(uint64_t guid)> AddFriendEnd{"SocialHooks::AddFriendEnd"};
    static inline Hook<void()> SMSG_SOCIAL_BLACK{"SocialHooks::SMSG_SOCIAL_BLACK"};

    // NoticePanel.
    static inline Hook<void()> SaveSocialList{"SocialHooks::SaveSocialList"};
    static inline Hook<void()> CheckSocialList{"SocialHooks::CheckSocialList"};
    static inline Hook<void(uint64_t guid)> DelSocialMsg{"SocialHooks::DelSocialMsg"};
};

}  // namespace game
