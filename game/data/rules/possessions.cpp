/*
 * Changes a player's holdings in place: counted items, owned ids, resources, level and cup, and
 * the fields that start over each day or week. `Grant` sends a reward by its type to one of the
 * adders, which other code can also call directly. Items are kept as two parallel lists, ids and
 * counts, edited through a `CounterList`; avatars, head frames and fashions are id lists that take
 * an id once. Apart from the role vector that the caller passes in, all the state sits in the
 * player record.
 */
#include "game/data/rules/possessions.h"

#include "game/data/rules/counter_list.h"
#include "game/data/tables/config.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"

namespace game::rules {
namespace {

constexpr int kSignDays = 7;

CounterList Items(kez::player_t& player) { return {player.mutable_item_id(), player.mutable_item_num()}; }

bool AddOnce(IntList* list, int id) {
    if (Contains(*list, id)) return false;
    list->Add(id);
    return true;
}

// `exp` holds only what was gained since the last level, because each level's cost is subtracted
// on the way up. One gain can cross several levels: if the next two rows ask for 100 and 150, a
// total of 300 gives two levels and leaves 50 towards the third.
void AddExp(kez::player_t& player, int amount, const std::function<void()>& on_level_up) {
    player.set_exp(player.exp() + amount);
    while (const t_exp* next = Config::get_t_exp(player.level() + 1)) {
        if (player.exp() < next->exp) return;
        player.set_exp(player.exp() - next->exp);
        player.set_level(player.level() + 1);
        if (on_level_up) on_level_up();
    }
    player.set_exp(0);  // Nothing accumulates at the top level.
}

// Snow below zero is the shortfall, paid one for one in jewels. With 30 snow and 100 jewels, an
// amount of -50 takes snow to -20, then jewels to 80, `total_spend` up by 20 and snow back to 0.
void AddSnow(kez::player_t& player, int amount) {
    player.set_snow(player.snow() + amount);
    if (player.snow() >= 0) return;
    const int jewels_left = std::max(0, player.jewel() + player.snow());
    // Reads the old jewel balance, so it has to come before `set_jewel`. Only jewels really taken
    // count as spent, even when the shortfall was larger than the balance.
    player.set_total_spend(player.total_spend() + std::max(0, player.jewel() - jewels_left));
    player.set_jewel(jewels_left);
    player.set_snow(0);
}

}  // namespace

std::shared_ptr<kez::role_t> FindRoleOfTemplate(const Roles& roles, int template_id) {
    const auto found = std::ranges::find(roles, template_id, &kez::role_t::template_id);
    return found == roles.end() ? nullptr : *found;
}

std::shared_ptr<kez::role_t> FindRole(const Roles& roles, std::uint64_t guid) {
    const auto found = std::ranges::find(roles, guid, &kez::role_t::guid);
    return found == roles.end() ? nullptr : *found;
}

// Ownership is judged by template, not by guid. The template id is read for the avatar before the
// move, which leaves `role` empty.
bool AddRole(kez::player_t& player, Roles& roles, std::shared_ptr<kez::role_t> role) {
    if (!role || FindRoleOfTemplate(roles, role->template_id())) return false;
    if (const t_avatar* avatar = Config::get_t_avatar_id(role->template_id())) AddAvatar(player, avatar->id);
    roles.push_back(std::move(role));
    return true;
}

int ItemCount(const kez::player_t& player, int id) {
    return CountOf(player.item_id(), player.item_num(), id);
}

void AddItem(kez::player_t& player, int id, int num) {
    CounterList items = Items(player);
    // A new entry is made only when `AddToEach` reports false and the amount is at least 1, so a
    // zero or negative amount never starts an entry.
    if (!items.AddToEach(id, num) && num >= 1) items[id] = num;
}

void RemoveItem(kez::player_t& player, int id, int num) { Items(player).SubtractFromEach(id, num); }

bool AddAvatar(kez::player_t& player, int id) { return AddOnce(player.mutable_avatar(), id); }
bool AddHeadFrame(kez::player_t& player, int id) { return AddOnce(player.mutable_toukuang(), id); }
bool AddFashion(kez::player_t& player, int id) { return AddOnce(player.mutable_fashion_id(), id); }

bool AddChest(kez::player_t& player, int id) {
    IntList& slots = *player.mutable_box_ids();
    // A slot holding 0 is free. The list does not grow here, so with no zero left the chest is not
    // added.
    const auto free_slot = std::find(slots.begin(), slots.end(), 0);
    if (free_slot == slots.end()) return false;
    *free_slot = id;
    return true;
}

// A negative amount spends. Gold and jewels stop at 0 instead of refusing, so whether the player
// can pay has to be tested before the call, as `LevelUpShortage` does for gold. An id without a
// case changes nothing.
void AddResource(kez::player_t& player, int id, int amount, const std::function<void()>& on_level_up) {
    switch (id) {
        case kResourceGold:
            return player.set_gold(std::max(0, player.gold() + amount));
        case kResourceJewel:
            return player.set_jewel(std::max(0, player.jewel() + amount));
        case kResourceExp:
            return AddExp(player, amount, on_level_up);
        case kResourceSnow:
            return AddSnow(player, amount);
    }
}

void SetCup(kez::player_t& player, int cup) {
    player.set_cup(cup);
    player.set_max_cup(std::max(player.max_cup(), cup));
}

// The adders' results are dropped: an avatar already owned, or a chest without a free slot, gives
// nothing in its place. Levels gained through here run no callback.
void Grant(kez::player_t& player, const Rds& reward) {
    switch (reward.type) {
        case kRewardResource:
            AddResource(player, reward.value1, reward.value2);
            break;
        case kRewardItem:
            AddItem(player, reward.value1, reward.value2);
            break;
        case kRewardAvatar:
            AddAvatar(player, reward.value1);
            break;
        case kRewardChest:
            AddChest(player, reward.value1);
            break;
        case kRewardHeadFrame:
            AddHeadFrame(player, reward.value1);
            break;
        case kRewardFashion:
            AddFashion(player, reward.value1);
            break;
    }
}

void WearFashion(kez::player_t& player, int kind, int id) {
    if (kind < 0) return;
    // `kind` is the index into the list, which is filled with zeros up to it: kind 3 on an empty
    // list makes four entries, the first three 0.
    if (player.fashion_on_size() <= kind) player.mutable_fashion_on()->Resize(kind + 1, 0);
    player.set_fashion_on(kind, id);
}

void RefreshDay(kez::player_t& player) {
    player.clear_box_zd_num();
    player.clear_box_zd_opened();
    player.clear_fenxiang_state();
    player.clear_fenxiang_num();
    // The days before the sign-in's index are the ones signed, so a day left unsigned waits to be.
    if (player.sign_finish() == 1) player.set_sign_index((player.sign_index() + 1) % kSignDays);
    // Must follow the test above, which reads this flag to decide whether the sign-in index moves
    // on. After a signed index of 6 it wraps to 0.
    player.clear_sign_finish();
    // Ids and counts are parallel lists, so both are cleared together.
    player.clear_daily_id();
    player.clear_daily_num();
    player.clear_daily_reward();
    player.clear_daily_get_id();
    player.clear_daily_point();
    player.clear_social_golds();
    player.clear_yue_reward();
    player.clear_nian_reward();
    player.clear_duobao_num();
    player.clear_nftreward();
}

void RefreshWeek(kez::player_t& player) {
    // Lowers the cup to the `down` of its table row; without a row it stays. Going through
    // `SetCup` leaves the best cup as it was.
    if (const t_cup* step = Config::get_t_cup(player.cup())) SetCup(player, step->down);
    player.clear_battle_gold();
}

}  // namespace game::rules
