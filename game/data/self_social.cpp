// The player store's lists of other people.
#include <algorithm>

#include "game/data/rules/possessions.h"
#include "game/data/self.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

// The pointer leads to the store's own vector, so callers edit it in place. Any other type gives
// null, which they must test for.
std::vector<uint64_t>* SocialList(int type) {
    if (type == self::kFriendList) return &self::friend_guids;
    return type == self::kBlackList ? &self::black_guids : nullptr;
}

}  // namespace

void self::add_social_guid(int type, uint64_t other) {
    std::vector<uint64_t>* list = SocialList(type);
    // A repeated guid is ignored: adding 7 twice leaves one entry, so erasing a single match in
    // del_social_guid is enough.
    if (list && !rules::Contains(*list, other)) list->push_back(other);
}

void self::del_social_guid(int type, uint64_t other) {
    std::vector<uint64_t>* list = SocialList(type);
    if (!list) return;
    if (const auto found = std::ranges::find(*list, other); found != list->end()) list->erase(found);
}

// Friends are looked up first, so a guid on both lists counts as a friend; 0 means neither.
int self::social_type(uint64_t other) {
    if (rules::Contains(friend_guids, other)) return kFriendList;
    return rules::Contains(black_guids, other) ? kBlackList : 0;
}

// Only asks whether the guid is in the player's record; false while there is no player.
bool self::send_social_golds(uint64_t other) {
    return player && rules::Contains(player->social_golds(), other);
}

bool self::is_whitelist(std::string_view user_name) { return rules::Contains(whitelist, user_name); }

}  // namespace game
