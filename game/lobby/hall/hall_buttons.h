/*
 * Holds the object paths that HallPanel passes to OnClick and SetActive. They are plain text, so
 * the compiler does not notice when one no longer matches the object tree.
 */
#pragma once

/// The paths of the hall's buttons.
namespace game::hall_button {

inline constexpr const char* kRoles = "Anchor_bottom_left/chat_panel/role_btn";
inline constexpr const char* kItems = "Anchor_bottom_left/chat_panel/item_btn";
inline constexpr const char* kAchievements = "Anchor_bottom_left/chat_panel/achiv_btn";
// The object's name differs from its use: HallPanel opens "LevelTask" from this button.
inline constexpr const char* kTasks = "Anchor_bottom_left/chat_panel/dress_btn";
inline constexpr const char* kChat = "Anchor_bottom_left/chat_panel/chat_btn";
inline constexpr const char* kBattleItems = "Anchor_bottom_left/chat_panel/battle_item_btn";
inline constexpr const char* kRanks = "Anchor_bottom_left/chat_panel/rank_btn";
// Leads to the choice of mode rather than straight into a battle.
inline constexpr const char* kPlay = "Anchor_bottom_right/right_bottom_panel/online_btn";
inline constexpr const char* kMail = "Anchor_left/left_panel/mail_btn";
inline constexpr const char* kSettings = "Anchor_left/left_panel/set_btn";
inline constexpr const char* kFriends = "Anchor_left/left_panel/friend_btn";
inline constexpr const char* kChests = "Anchor_top_right/top_right_panel/chest_btn";
inline constexpr const char* kVip = "Anchor_top_right/top_right_panel/vip_btn";
inline constexpr const char* kNftRewards = "Anchor_top_right/top_right_panel/nft_reward_btn";
// Sits directly under the anchor, unlike the other top right buttons.
inline constexpr const char* kSignIn = "Anchor_top_right/sign_btn";

}  // namespace game::hall_button
