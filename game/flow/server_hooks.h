#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/net/proto/fwd.h"
#include "game/net/s_net_message.h"
#include "game/shell/hook.h"

namespace game {

/// What signing in needs of the account screen.
struct AccountScreenHooks {
    /// The server description has arrived: `StartPanel::InitPanel`.
    static inline Hook<void()> init_panel;
    /// The text of the token field: `StartPanel::getToken`.
    static inline Hook<std::string()> get_token;
    /// A step towards signing in has failed, perhaps with no view shown: `StartPanel::OfferRetry`.
    static inline Hook<void()> show_start_view;
};

/// What the links and the global server messages tell the lobby and ask of the battle.
struct ServerHooks {
    /// `LuaAchieve::OnInit`
    static inline Hook<void()> reset_achievements;
    /// `LuaAchieve::TTypeChange`
    static inline Hook<void()> check_battle_achievements;
    /// `ShopPanel::RefreshRollReward`
    static inline Hook<void()> refresh_roll_reward;
    /// `SharePanel::InitPanel`, when that screen is open.
    static inline Hook<void()> refresh_share_panel;
    /// Sets `HallPanel::tip_battle_message` and `tip_battle_flag`; none withdraws the offer.
    static inline Hook<void(std::optional<s_net_message> has_battle)> offer_rejoin;
    /// `Battle::is_online`
    static inline Hook<bool()> battle_is_online;
    /// `Battle::is_end`
    static inline Hook<bool()> battle_is_end;
};

/// What friend events tell the social screens.
struct SocialHooks {
    // FriendPanel.
    static inline Hook<void(const protocol::game::smsg_social_add&)> SMSG_SOCIAL_ADD;
    static inline Hook<void(const protocol::game::smsg_social_delete&)> SMSG_SOCIAL_DELETE;
    static inline Hook<void(const protocol::game::smsg_social_stat&)> SMSG_SOCIAL_STAT;
    static inline Hook<void(const protocol::game::smsg_social_gift_receive&)> ReceiveGift;
    static inline Hook<void(const kez::social_t&)> AddBlack;
    static inline Hook<int(uint64_t guid)> GetUnreadNum;
    static inline Hook<void(uint64_t guid, int delta)> AddUnreadMsg;
    static inline Hook<void()> ShowTip;

    // ZonePanel.
    static inline Hook<void(uint64_t guid)> AddFriendEnd;
    static inline Hook<void()> SMSG_SOCIAL_BLACK;

    // NoticePanel.
    static inline Hook<void()> SaveSocialList;
    static inline Hook<void()> CheckSocialList;
    static inline Hook<void(uint64_t guid)> DelSocialMsg;
};

}  // namespace game
