// The player store's items, cosmetics, chests and resources.
#include <stdexcept>

#include "engine/core/log.h"
#include "game/data/rules/economy.h"
#include "game/data/rules/possessions.h"
#include "game/data/self.h"
#include "game/data/store_hooks.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/platform.h"

namespace game {
namespace {

// Changes what the player owns by handing each change to the shared rules, then adds the client's
// part: recomputed attributes, notices to the screens and the platform's level report.
// `add_reward` sends a reward to the adder for its type, and `count_reward` builds such rewards
// from a reply's parallel lists. `add_resource` passes `AnnounceLevelUp` to the rules as a
// callback. That function recomputes the attributes before it gives notice, so whoever answers
// reads the new bonuses.
void AnnounceLevelUp() {
    self::calc_out_attr();
    StoreHooks::account_level_up();
    StoreHooks::level_up();
    platform::_instance().on_game_user_upgrade(self::player->level());
}

// Spending snow, a negative amount, skips the notice of a gain; `show_tip` runs in every case,
// even when the bars are not refreshed.
void AnnounceSnow(int amount, bool refresh_bars) {
    if (amount > 0) StoreHooks::resource_gained(kResourceSnow);
    if (refresh_bars) {
        StoreHooks::refresh_info();
        StoreHooks::refresh_money();
    }
    StoreHooks::show_tip();
}

}  // namespace

void self::add_item(int id, int num) {
    if (player) rules::AddItem(*player, id, num);
}

int self::get_item_num(int id) { return player ? rules::ItemCount(*player, id) : 0; }

void self::delete_item_num(int id, int num) {
    if (player) rules::RemoveItem(*player, id, num);
}

void self::add_avatar(int id) {
    if (player) rules::AddAvatar(*player, id);
}

bool self::has_avatar(int id) { return player && rules::Contains(player->avatar(), id); }

void self::add_toukuang(int id, uint64_t /*time*/) {
    // The attributes are recomputed only when the rules return true for the addition;
    // `add_fashion` works the same way.
    if (player && rules::AddHeadFrame(*player, id)) calc_out_attr();
}

bool self::has_toukuang(int id) { return player && rules::Contains(player->toukuang(), id); }

void self::add_fashion(int id) {
    if (player && rules::AddFashion(*player, id)) calc_out_attr();
}

bool self::has_fashion(int id) { return player && rules::Contains(player->fashion_id(), id); }

void self::add_chest(int value1) {
    if (player && rules::AddChest(*player, value1)) engine::Log::Info("添加宝箱：{}", value1);
}

void self::add_resource(int value1, int value2, std::optional<bool> is_show) {
    if (!player) return;
    // Noted before the rules run, since they may raise the level: going from 4 to 5, the
    // announcement finds 4 here and 5 in the record.
    if (value1 == kResourceExp) old_level = player->level();
    rules::AddResource(*player, value1, value2, AnnounceLevelUp);
    if (value1 == kResourceSnow) AnnounceSnow(value2, !is_show.has_value());
}

int self::get_resource(int type) {
    // Without a player the default record is read, so a resource that a profile holds answers 0
    // and an unknown one still answers -1.
    return rules::ResourceAmount(player ? *player : kez::player_t::default_instance(), type);
}

void self::set_cup(int cup) {
    if (!player) return;
    rules::SetCup(*player, cup);
    StoreHooks::refresh_money();
}

std::vector<Rds> self::count_reward(std::span<const int> types, std::span<const int> value1s,
                                    std::span<const int> value2s, std::span<const int> value3s) {
    // Indexing a span is unchecked, so the shortest list is measured before the loop. Longer lists
    // are accepted and their extra values ignored.
    if (std::min({value1s.size(), value2s.size(), value3s.size()}) < types.size()) {
        throw std::invalid_argument("A reward list has fewer values than types");
    }
    std::vector<Rds> rewards;
    for (std::size_t i = 0; i < types.size(); ++i) {
        // A skipped role still uses up its index, which keeps the lists aligned: with a role in
        // the middle of three, the rewards come from positions 0 and 2.
        if (types[i] != kRewardRole) rewards.push_back({types[i], value1s[i], value2s[i], value3s[i]});
    }
    return rewards;
}

void self::add_reward(const Rds& reward, std::optional<bool> is_show) {
    switch (reward.type) {
        case kRewardResource:
            add_resource(reward.value1, reward.value2, is_show);
            break;
        case kRewardItem:
            add_item(reward.value1, reward.value2);
            break;
        case kRewardAvatar:
            add_avatar(reward.value1);
            break;
        case kRewardChest:
            add_chest(reward.value1);
            break;
        case kRewardHeadFrame:
            add_toukuang(reward.value1);
            break;
        case kRewardFashion:
            add_fashion(reward.value1);
            break;
    }
    // Also reached by a type without a case, such as a role, which changes nothing above.
    StoreHooks::show_tip();
}

}  // namespace game
