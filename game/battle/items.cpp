// Pick-ups: where they come from and who takes them.

#include "game/battle/battle_grid.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle/required_row.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

// Both limits hold: with 75 lying, a top-up adds 5; with 40 it adds 16.
constexpr int kSnowPerTopUp = 16;
constexpr int kMaxSnow = 80;
/// An item cannot be taken until it has lain for more frames than this.
constexpr int kFreshFrames = 20;
constexpr int kMaxItemsPerPass = 3;

// Draws of 0 to 4 give size 2, 5 to 19 give 5, and the rest give 1.
int DrawSnowSize() {
    const int draw = BattleOperation::random(0, 100);
    if (draw < 5) return 2;
    return draw < 20 ? 5 : 1;
}

// The landing point is drawn before the size, and an empty size costs snow one more draw. Changing
// that order changes what later draws in the frame yield.
void Drop(int id, WorldPoint from, int spread, std::optional<int> size) {
    const WorldPoint landing = BattleOperation::get_avilialbe_xy2(from.x, from.y, spread);
    const auto holder = BattlePlayers::add_item(id, landing.x, landing.y, size);
    if (holder && !BattlePlayers::jiasu) BattlePlayers::view().ThrowItem(*holder, from);
}

/// Null when every weight is 0; the draw is made all the same.
const t_battle_refresh_item* DrawByWeight(const std::vector<t_battle_refresh_item>& choices) {
    int total = 0;
    for (const auto& choice : choices) total += choice.wt;
    // Each weight takes its share of the draw in turn. With weights 30, 50 and 20, a draw of 45
    // leaves 15 after the first and falls below 0 at the second, which is chosen. A weight of 0
    // cannot be chosen.
    int draw = BattleOperation::random(0, total);
    for (const auto& choice : choices) {
        if ((draw -= choice.wt) < 0) return &choice;
    }
    return nullptr;
}

void Refill(const t_battle_item_pos& area) {
    // The number of draws is fixed once, at the start. Two draws that both choose an amount of 3
    // place 6 items, each at a point of its own.
    for (int draws = BattleOperation::random(1, area.max_amount); draws > 0; --draws) {
        const t_battle_refresh_item* choice = DrawByWeight(area.bts);
        for (int i = 0; choice && i < choice->amount; ++i) {
            const WorldPoint point = BattleOperation::get_avilialbe_xy2(area.pos_x, area.pos_y, area.max_dis);
            BattlePlayers::add_item(choice->id, point.x, point.y, 1, area.id);
        }
    }
}

bool MayTake(const BattleAnimalPlayer& bp, const battle_item_base& item) {
    const battle_player& player = bp.player;
    // An item laid in frame 100 can first be taken in frame 121.
    if (item.zhen + kFreshFrames >= BattlePlayers::zhen) return false;
    // A unit that already holds a skill leaves skill items lying.
    if (player.skill_id != 0 && Config::t_battle_items.at(item.id).type == item_kind::kSkill) return false;
    if (item.id == item_ids::kShield && player.lattr_value[kill_stack::kShieldCharges] > 0) return false;

    // Whole hundreds count, plus one: an attribute of 250 gives 3 scene units, to which the unit's
    // own ur() is added.
    const std::int64_t scene_units = bp.attr_value[slot::kPickUpReach] / 100 + 1;
    const std::int64_t reach = static_cast<std::int64_t>(bp.ur()) + scene_units * kWorldUnitsPerSceneUnit;
    return !BattleOperation::check_distance(player.x, player.y, item.x, item.y, static_cast<double>(reach));
}

void PickUp(BattleAnimalPlayer& bp) {
    int taken = 0;
    for (const int tid : BattleGrid::get_tids(grid_type::et_item, bp.player.x, bp.player.y, 1)) {
        const auto found = BattlePlayers::items.find(tid);
        // Grid and items should list the same tids; a stray one is logged and skipped.
        if (found == BattlePlayers::items.end()) {
            engine::Log::Error("the grid lists the item {}, which is not on the map", tid);
        } else if (MayTake(bp, found->second->item)) {
            // The item must be handed over before del_item erases it from the map.
            bp.get_item(*found->second);
            BattlePlayers::del_item(tid, &bp);
            // With four items in reach, the fourth waits for the next pass.
            if (++taken == kMaxItemsPerPass) return;
        }
    }
}

}  // namespace

std::shared_ptr<battle_item> BattlePlayers::add_item(int id, int x, int y, std::optional<int> pr,
                                                     [[maybe_unused]] int birth_pos) {
    battle_item_base record{.tid = tid++, .id = id, .x = x, .y = y, .param = 1, .zhen = zhen};
    // Other kinds keep a param of 1, whatever pr says.
    if (IsSnow(id)) record.param = pr ? *pr : DrawSnowSize();
    return add_item2(record);
}

std::shared_ptr<battle_item> BattlePlayers::add_item2(const battle_item_base& record) {
    const t_battle_item* kind = Required(Config::get_t_battle_item(record.id), "t_battle_item", record.id);
    // Checked before items[] is touched, as that would create an empty entry for an unknown id.
    // The tid that add_item took stays used.
    if (!kind) return nullptr;
    auto& holder = items[record.tid];
    if (!holder) holder = std::make_shared<battle_item>();
    holder->item = record;
    if (!jiasu) add_item_obj(*holder);
    BattleGrid::add(grid_type::et_item, record.tid, record.x, record.y);
    // del_item takes this back; do_check_item relies on the count to see how much snow is lying.
    ++item_num[kind->type];
    return holder;
}

void BattlePlayers::add_random_item(int id, int x, int y, int max_dis) { Drop(id, {x, y}, max_dis, {}); }

void BattlePlayers::add_random_item1(int x, int y, int r, int max_dis, int id) {
    Drop(id, {x, y}, max_dis, r);
}

void BattlePlayers::do_check_item() {
    if (settings.is_newplayer_guide) return;
    // The count is read again on each turn, since add_item raises it.
    for (int i = 0; i < kSnowPerTopUp && item_num[item_kind::kSnow] < kMaxSnow; ++i) {
        const WorldPoint point = BattleOperation::get_avilialbe_xy1();
        add_item(item_ids::kSnow, point.x, point.y);
    }
}

void BattlePlayers::do_check_pos_item() {
    if (settings.is_newplayer_guide) return;
    for (const auto& [id, area] : Config::t_battle_refresh_items) {
        if (!IsExistInArea(area)) Refill(area);
    }
}

bool BattlePlayers::IsExistInArea(const t_battle_item_pos& area) {
    const auto spans = [&](int centre, int value) {
        return centre - area.max_dis <= value && value <= centre + area.max_dis;
    };
    return std::ranges::any_of(items, [&](const auto& entry) {
        const battle_item_base& item = entry.second->item;
        return item.birth_pos != area.id && spans(area.pos_x, item.x) && spans(area.pos_y, item.y);
    });
}

// Units are served in list order, so of two that reach the same item, the earlier one gets it.
void BattlePlayers::do_item() {
    for (const auto& unit : players_list) {
        if (!unit->is_die) PickUp(*unit);
    }
}

// An unknown tid is ignored. The view and the count read the item through holder, so erasing comes
// last.
void BattlePlayers::del_item(int item_tid, const BattleAnimal* taker) {
    const auto found = items.find(item_tid);
    if (found == items.end()) return;
    const battle_item& holder = *found->second;
    view().RemoveItem(holder, taker);
    --item_num[Config::t_battle_items.at(holder.item.id).type];
    BattleGrid::del(grid_type::et_item, item_tid);
    items.erase(found);
}

}  // namespace game
