#include "game/lobby/social/private_chat_store.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/parse_number.h"
#include "engine/core/split.h"
#include "engine/io/device.h"
#include "game/data/rules/social.h"
#include "game/data/self.h"
#include "game/lobby/social/friend_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/social.pb.h"

namespace game {
namespace {

constexpr size_t kLinesPerPlayer = 30;
/// Players whose lines are kept: twice as many as a player may have friends, between whom alone a server
/// relays private lines, which leaves room for those who were friends a moment ago. Only a broken or hostile
/// server sends more.
constexpr size_t kKeptConversations = 2 * static_cast<size_t>(rules::kMostFriends);

engine::io::Settings& Settings() { return engine::io::Device::Current().settings(); }

std::string OwnKey(std::string_view suffix) { return fmt::format("{}{}", self::player->guid(), suffix); }
std::string FriendListKey() { return OwnKey("social_guids"); }
std::string UnreadKey(uint64_t other) { return OwnKey(fmt::format("{}unread", other)); }

/// What the device keeps of a player's unread lines, which the game never counts past the cap nor below zero;
/// a damaged count is brought within them, so that the total that it is added to or taken from stays true.
int SavedUnread(uint64_t other) {
    return std::clamp(Settings().GetInt(UnreadKey(other)), 0, FriendPanel::kMostUnread);
}

void RemoveKeysOf(uint64_t other) {
    Settings().Remove(OwnKey(fmt::format("{}record", other)));
    Settings().Remove(UnreadKey(other));
}

/// Entries that are no guid are skipped.
std::vector<uint64_t> SavedFriends() {
    std::vector<uint64_t> guids;
    const std::string list = Settings().GetString(FriendListKey());
    for (const std::string_view entry : engine::Split(list, ';')) {
        if (const auto guid = engine::TryParseNumber<uint64_t>(entry)) guids.push_back(*guid);
    }
    return guids;
}

}  // namespace

const PrivateChatStore::Lines* PrivateChatStore::GetSocialMsg(uint64_t guid) const {
    const auto conversation = social_msg_.find(guid);
    return conversation == social_msg_.end() ? nullptr : &conversation->second.lines;
}

void PrivateChatStore::AddSocialMsg(uint64_t guid, const protocol::game::smsg_chat& line) {
    const auto [entry, added] = social_msg_.try_emplace(guid);
    Conversation& conversation = entry->second;
    if (added) {
        conversation.recency = by_recency_.insert(by_recency_.end(), guid);
    } else {
        by_recency_.splice(by_recency_.end(), by_recency_, conversation.recency);
    }
    conversation.lines.push_back(line);
    if (conversation.lines.size() > kLinesPerPlayer) conversation.lines.pop_front();
    if (added) ForgetOldestConversations();
}

void PrivateChatStore::ForgetOldestConversations() {
    const uint64_t open = FriendPanel::OpenChat();
    for (auto oldest = by_recency_.begin();
         oldest != by_recency_.end() && social_msg_.size() > kKeptConversations;) {
        if (*oldest == open) {
            ++oldest;
            continue;
        }
        FriendPanel::DropUnreadMsg(*oldest);
        social_msg_.erase(*oldest);
        oldest = by_recency_.erase(oldest);
    }
}

void PrivateChatStore::DelSocialMsg(uint64_t guid) {
    if (const auto conversation = social_msg_.find(guid); conversation != social_msg_.end()) {
        by_recency_.erase(conversation->second.recency);
        social_msg_.erase(conversation);
    }
    if (!self::player) return;
    RemoveKeysOf(guid);
    self::save_unread_total();
}

void PrivateChatStore::ClearSocialMsg() {
    social_msg_.clear();
    by_recency_.clear();
}

void PrivateChatStore::LoadSocialMsg(const kez::social_t& relation) {
    if (Settings().Has(UnreadKey(relation.target_guid())))
        FriendPanel::AddUnreadMsg(relation.target_guid(), SavedUnread(relation.target_guid()));
}

void PrivateChatStore::SaveSocialList() {
    if (!self::player) return;
    Settings().SetString(FriendListKey(), fmt::format("{}", fmt::join(self::friend_guids, ";")));
    Settings().Save();
}

void PrivateChatStore::CheckSocialList() {
    if (!self::player || !Settings().Has(FriendListKey())) return;
    for (const uint64_t guid : SavedFriends()) {
        if (self::social_type(guid) == self::kFriendList) continue;
        self::unread_msg_num -= SavedUnread(guid);
        RemoveKeysOf(guid);
    }
    self::save_unread_total();
}

int PrivateChatStore::GetVipNameColor(const kez::social_t& relation) {
    return std::max(0, relation.name_color());
}

}  // namespace game
