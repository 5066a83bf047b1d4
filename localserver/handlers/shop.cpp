/*
 * Runs the shop: buying, selling and using items, the roulette and the daily sign-in. The rules
 * give a verdict or a price, Require turns a bad verdict into a Refusal, and then costs are taken
 * and rewards booked on the loaded player. Buying and using end in GrantAndReply; the others save,
 * reply and push the balances themselves. StockRoulette fills the list of cells that a draw picks
 * from.
 */
#include "game/data/rules/economy.h"
#include "game/data/rules/progress.h"
#include "game/data/tables/config.h"
#include "game/net/proto/chest.pb.h"
#include "game/net/proto/shop.pb.h"
#include "localserver/handlers/grant_reply.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"
#include "localserver/storage/secrets.h"

namespace localserver {
namespace {

using enum opclient_t;
using game::Config;
using game::Rds;
using game::rules::Refused;

// Returns for kOk alone and throws for everything else, so code after a call may rely on what the
// check established. A verdict without a case of its own ends as a bad request.
void Require(Refused verdict) {
    switch (verdict) {
        case Refused::kOk:
            return;
        case Refused::kShort:
            throw Refusal("Server_not_enough");
        case Refused::kOwned:
            throw Refusal("Server_owned");
        case Refused::kLevel:
            throw Refusal("Server_level");
        case Refused::kLimit:
            throw Refusal("Server_daily_limit");
        default:
            throw Refusal("Server_bad_request");
    }
}

void Buy(const Request& request) {
    const auto order = request.Read<pb::cmsg_item_buy>();
    Player player = request.services.players.Load(request.guid);
    const game::tdic_shop* row = Config::get_t_shop(order.id());
    // The row is null for an unknown id and is passed on as it is. The lines below use the row and
    // the price without testing them, so they must stay behind this check.
    Require(game::rules::CheckBuy(player.record, player.roles, row, order.num()));

    game::rules::AddResource(player.record, row->past_type, -*game::rules::PriceOf(row->price, order.num()));
    // Counts one per purchase, whatever the number ordered.
    if (row->type == game::rules::kShopRoles)
        game::rules::AddProgressOfType(player.record, game::rules::kProgressRoleBought, 1);
    GrantAndReply<pb::smsg_item_buy>(request, player, {game::rules::BoughtReward(*row, order.num())},
                                     SMSG_ITEM_BUY);
}

void Sell(const Request& request) {
    const auto order = request.Read<pb::cmsg_item_sell>();
    Player player = request.services.players.Load(request.guid);
    const game::tdic_item* item = Config::get_t_item(order.id());
    Require(game::rules::CheckSell(player.record, item, order.num()));

    game::rules::RemoveItem(player.record, item->id, order.num());
    // Book changes the loaded player, so it has to come before the save.
    Book(request.services, player, game::rules::SaleReward(*item, order.num()));
    // Counts sales, not pieces: selling 10 fragments at once adds 1.
    if (item->type == game::kItemFragment)
        game::rules::AddProgressOfType(player.record, game::rules::kProgressFragmentSold, 1);
    request.services.players.Save(player);
    request.Reply(SMSG_ITEM_SELL);
    request.services.PushBalances(player.record);
}

void Use(const Request& request) {
    const auto order = request.Read<pb::cmsg_item_apply>();
    Player player = request.services.players.Load(request.guid);
    const game::tdic_item* item = Config::get_t_item(order.item_id());
    Require(game::rules::CheckUse(player.record, item, order.num()));
    // For a usable item, def1 holds the id of the box it opens.
    const game::tdic_itembox* box = Config::get_t_item_box(item->def1);
    // Tested before the item is removed, so a missing box costs the player nothing.
    if (!box) throw Refusal("Server_bad_request");

    game::rules::RemoveItem(player.record, item->id, order.num());
    std::vector<Rds> rewards;
    // The box's rewards are repeated for each item used: 3 boxes with 2 rewards each give a list
    // of 6.
    for (int opened = 0; opened < order.num(); ++opened)
        rewards.insert(rewards.end(), box->rewards.begin(), box->rewards.end());
    GrantAndReply<pb::smsg_item_apply>(request, player, rewards, SMSG_ITEM_APPLY);
}

// Plays one round of the roulette. All refusals come before the random pick, and the price, the
// day's count and the reward are then stored by a single save.
void Draw(const Request& request) {
    Player player = request.services.players.Load(request.guid);
    kez::player_t& record = player.record;
    const game::tdic_shop* price = Config::get_t_shop(game::rules::kRouletteRow);
    // Empty when the player's record holds no usable cells; StockRoulette is what fills them.
    const std::vector<Rds> cells = game::rules::RouletteCells(record);
    if (!price || cells.empty()) throw Refusal("Server_unsupported");
    if (record.duobao_num() >= game::rules::kDrawsPerDay) Require(Refused::kLimit);
    // No shop check covers the roulette, so the balance is compared here, before the price is
    // subtracted.
    if (game::rules::Spendable(record, price->past_type) < price->price) Require(Refused::kShort);

    const int cell = RandomBelow(game::rules::kRouletteCells);
    game::rules::AddResource(record, price->past_type, -price->price);
    record.set_duobao_num(record.duobao_num() + 1);
    Book(request.services, player, game::rules::DrawnReward(record, cells[static_cast<size_t>(cell)]));
    request.services.players.Save(player);
    pb::smsg_duobao reply;
    // The client gets the position of the cell, counted from 0, and not the shop row behind it.
    reply.set_id(cell);
    request.Reply(SMSG_DUOBAO, reply);
    request.services.PushBalances(record);
}

void SignToday(const Request& request) {
    Player player = request.services.players.Load(request.guid);
    kez::player_t& record = player.record;
    if (record.sign_finish() == 1) throw Refusal("Server_claimed");
    // Worked out before the two marks below are set, so the reward follows from the record as it
    // stood before this sign-in.
    const std::optional<Rds> reward = game::rules::SignReward(record, request.services.now());
    if (!reward) throw Refusal("Server_unsupported");
    record.set_sign_finish(1);
    record.set_sign_time(request.services.now());
    Book(request.services, player, *reward);
    request.services.players.Save(player);
    request.Reply(SMSG_SIGN);
    request.services.PushBalances(record);
}

}  // namespace

// Gives a player roulette cells if he has none that can be used, and leaves a usable set alone, so
// repeated calls don't change his wheel. It alters just the record passed in; storing it is up to
// the caller.
void StockRoulette(kez::player_t& player) {
    if (!game::rules::RouletteCells(player).empty()) return;
    // Entries may remain even though they yield no cells; left in place, they would count towards
    // the limit below.
    player.clear_duobao_items();
    for (const auto& [id, row] : Config::tdic_shopDic) {
        // The row that prices a draw is left out, as it is no prize. Once kRouletteCells ids are
        // in, the remaining rows are passed over.
        if (row.type == game::rules::kShopRoulette && id != game::rules::kRouletteRow &&
            player.duobao_items_size() < game::rules::kRouletteCells)
            player.add_duobao_items(id);
    }
}

Routes ShopRoutes() {
    return {
        {CMSG_ITEM_BUY, {Buy}}, {CMSG_ITEM_SELL, {Sell}}, {CMSG_ITEM_APPLY, {Use}},
        {CMSG_DUOBAO, {Draw}},  {CMSG_SIGN, {SignToday}},
    };
}

}  // namespace localserver
