/*
 * Serves the chest requests: listing the slots, unlocking a slot against a clock, and opening
 * slot, battle and share chests. A handler that touches a chest loads the player, wraps the table
 * row and the player's bonuses in a Chest, checks the request and then changes the record. The
 * three that open one end in OpenAndReply, which draws the loot, saves, replies and pushes the
 * balances. One slot unlocks at a time: box_open_slot holds its number, counted from 1, or 0 for
 * none, and box_open_time the moment its wait ends.
 */
#include "game/data/rules/bonuses.h"
#include "game/data/rules/chest_clock.h"
#include "game/data/rules/chest_loot.h"
#include "game/data/tables/config.h"
#include "game/net/proto/chest.pb.h"
#include "localserver/handlers/grant_reply.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"
#include "localserver/storage/secrets.h"

namespace localserver {
namespace {

using enum opclient_t;
using game::Config;
using game::Rds;

constexpr int kMsPerSecond = 1000;

// Both ends count: RandomIn(3, 5) passes 3 to RandomBelow and adds 3 to what it draws. With to
// below from, the bound would be zero or negative.
int RandomIn(int from, int to) { return from + RandomBelow(to - from + 1); }

/// The chest's row, with the player's bonuses on its time and payout.
struct Chest {
    // Refers to the row inside Config's table, so a Chest must not outlive that row.
    const game::tdic_chest& row;
    game::OutAttrReader bonuses;

    // A time that bonuses push below zero counts as 0, since the cast would turn it into an
    // enormous wait. Widening comes before the multiplication because 3,000,000 s is already
    // 3,000,000,000 ms, too much for a 32-bit int.
    std::uint64_t unlock_ms() const {
        return static_cast<std::uint64_t>(std::max(row.get_time(bonuses), 0)) * kMsPerSecond;
    }
    // Draws afresh at each call, so an opening calls it once and books and lists that one result.
    std::vector<Rds> Loot() const {
        return game::rules::ChestLoot(row, row.get_gold_min(bonuses), row.get_gold_max(bonuses), RandomIn);
    }
};

Chest ChestOf(const Player& player, int id, std::uint64_t now) {
    const game::tdic_chest* row = Config::get_t_chest(id);
    if (!row) throw Refusal("Server_bad_request");
    std::vector<int> attrs = game::rules::PermanentOutAttrs(player.record, player.roles);
    // The reader owns copies of the attributes and the record, and a fixed time. The handlers can
    // therefore change the player afterwards without shifting this chest's bonuses.
    return {*row, [attrs = std::move(attrs), record = player.record, now](int attr) {
                const int permanent =
                    attr >= 0 && attr < std::ssize(attrs) ? attrs[static_cast<size_t>(attr)] : 0;
                return permanent + game::rules::CardBonus(record, attr, now);
            }};
}

/// The chest id in a slot counted from 1, refusing a slot that is out of range or empty.
int ChestInSlot(const kez::player_t& player, int slot) {
    // The stored list may be shorter than kChestSlots, and the smaller of the two keeps the index
    // below in range: with two ids stored, slot 3 is refused here.
    if (slot < 1 || slot > std::min(game::rules::kChestSlots, player.box_ids_size()))
        throw Refusal("Server_bad_request");
    const int id = player.box_ids(slot - 1);
    if (id == 0) throw Refusal("Server_no_chest");
    return id;
}

/// Books the loot and answers with it after the store has it.
void OpenAndReply(const Request& request, Player& player, const Chest& chest, int jewels, opclient_t opcode) {
    // The caller marks the chest as spent in the record first, so that the single save below
    // stores the payment and the loot together.
    pb::smsg_end_open_box reply;
    reply.set_id(chest.row.id);
    reply.set_jewel(jewels);
    GrantInto(request, player, chest.Loot(), reply);
    request.services.players.Save(player);
    request.Reply(opcode, reply);
    request.services.PushBalances(player.record);
}

void BoxInfo(const Request& request) {
    const kez::player_t record = request.services.players.Load(request.guid).record;
    pb::smsg_box_info reply;
    reply.set_box_zd_num(record.box_zd_num());
    reply.set_box_zd_opened(record.box_zd_opened());
    // Slots beyond the stored list go out as 0, the same value as an emptied slot, so the client
    // gets kChestSlots entries.
    for (int slot = 0; slot < game::rules::kChestSlots; ++slot)
        reply.add_box_ids(slot < record.box_ids_size() ? record.box_ids(slot) : 0);
    reply.set_box_open_slot(record.box_open_slot());
    reply.set_box_open_time(record.box_open_time());
    request.Reply(SMSG_BOX_INFO, reply);
}

void StartUnlock(const Request& request) {
    const int slot = request.Read<pb::cmsg_start_open_box>().slot();
    Player player = request.services.players.Load(request.guid);
    const std::uint64_t now = request.services.now();
    const Chest chest = ChestOf(player, ChestInSlot(player.record, slot), now);
    // A chest whose wait is over still occupies the clock until FinishUnlock opens it.
    if (player.record.box_open_slot() != 0) throw Refusal("Server_chest_busy", ERROR_ONE_BOX_OPENING);
    player.record.set_box_open_slot(slot);
    // The end is stored, not the start, so bonuses gained or lost later do not move it. A wait of
    // 3600 s is stored as now + 3,600,000.
    player.record.set_box_open_time(now + chest.unlock_ms());
    request.services.players.Save(player);
    request.Reply(SMSG_START_OPEN_BOX);
}

void FinishUnlock(const Request& request) {
    const auto order = request.Read<pb::cmsg_end_open_box>();
    Player player = request.services.players.Load(request.guid);
    kez::player_t& record = player.record;
    const std::uint64_t now = request.services.now();
    const Chest chest = ChestOf(player, ChestInSlot(record, order.slot()), now);
    // ChestInSlot has already refused slot 0, so an idle clock, which also reads 0, cannot match
    // here.
    if (record.box_open_slot() != order.slot()) throw Refusal("Server_chest_locked");
    // The price comes from the stored end and the server's time; the client only consents to
    // paying it with is_jewel.
    const std::uint64_t cost = game::rules::SkipCost(game::rules::TimeLeft(record.box_open_time(), now));
    if (cost > 0 && order.is_jewel() != 1) throw Refusal("Server_chest_locked");
    // Compared in 64 bits, with a negative balance taken as 0. Passing this also proves that the
    // cost fits the int it is narrowed to below.
    if (cost > static_cast<std::uint64_t>(std::max(record.jewel(), 0))) throw Refusal("Server_not_enough");

    const int jewels = static_cast<int>(cost);
    game::rules::AddResource(record, game::kResourceJewel, -jewels);
    // Emptying the slot and freeing the clock go into the same save as the loot, so a repeated
    // request finds no chest. The Chest keeps its row, so clearing the id does not affect the
    // payout.
    record.set_box_ids(order.slot() - 1, 0);
    record.set_box_open_slot(0);
    record.set_box_open_time(0);
    OpenAndReply(request, player, chest, jewels, SMSG_END_OPEN_BOX);
}

void OpenBattleChest(const Request& request) {
    Player player = request.services.players.Load(request.guid);
    const Chest chest = ChestOf(player, game::rules::kBattleChest, request.services.now());
    if (player.record.box_zd_opened() != 0) throw Refusal("Server_claimed");
    // For this chest the row's time is a number of battles, compared as it stands without bonuses:
    // with 3 in the row, 2 battles are refused and 3 are enough.
    if (player.record.box_zd_num() < chest.row.time) throw Refusal("Server_not_earned");
    player.record.set_box_zd_opened(1);
    OpenAndReply(request, player, chest, 0, SMSG_OPEN_BATTLE_BOX);
}

void OpenShareChest(const Request& request) {
    Player player = request.services.players.Load(request.guid);
    const Chest chest = ChestOf(player, game::rules::kShareChest, request.services.now());
    // State 1 means earned and 2 claimed. Testing 2 first gives a second request the right
    // refusal, as the next check would call it not earned.
    if (player.record.fenxiang_state() == 2) throw Refusal("Server_claimed");
    if (player.record.fenxiang_state() != 1) throw Refusal("Server_not_earned");
    player.record.set_fenxiang_state(2);
    OpenAndReply(request, player, chest, 0, SMSG_OPEN_FENXIANG_BOX);
}

}  // namespace

Routes ChestRoutes() {
    return {
        {CMSG_BOX_INFO, {BoxInfo}},
        {CMSG_START_OPEN_BOX, {StartUnlock}},
        {CMSG_END_OPEN_BOX, {FinishUnlock}},
        {CMSG_OPEN_BATTLE_BOX, {OpenBattleChest}},
        {CMSG_OPEN_FENXIANG_BOX, {OpenShareChest}},
    };
}

}  // namespace localserver
