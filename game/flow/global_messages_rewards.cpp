// Battle results, purchases and the game master's gifts. Each handler checks the whole message before it
// books anything, so that a bad one changes nothing.
#include "engine/core/log.h"
#include "game/battle/battle_players.h"
#include "game/data/rules/battle_rewards.h"
#include "game/data/rules/card_claims.h"
#include "game/data/rules/progress.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/flow/global_messages.h"
#include "game/flow/grants.h"
#include "game/flow/server_hooks.h"
#include "game/net/prompts.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/reward.pb.h"
#include "game/net/proto/shop.pb.h"
#include "game/shell/gui_root.h"
#include "game/shell/server_clock.h"

namespace game {
namespace {

using namespace protocol::game;

constexpr int kJewelPack = 1;
constexpr int kMonthCard = 2;
// One jewel stands for a tenth of a day, or 2.4 hours, so a full day left on the card is worth 10.
constexpr uint64_t kMonthCardMsPerJewel = kDayMs / 10;

// The player must be the very record that set_cup changes, since the second read expects the new
// value. An equal or lower cup earns no progress.
void ApplyCup(const kez::player_t& player, int cup) {
    const int before = player.cup();
    self::set_cup(cup);
    if (player.cup() > before) self::add_all_type_num(rules::kProgressCupRise, 1);
}

void AddBattleGold(kez::player_t& player, int gold) {
    self::add_resource(kResourceGold, gold);
    player.set_battle_gold(player.battle_gold() + gold);
}

// The record is checked and the player fetched before the first booking; everything after that
// changes the store step by step.
void SMSG_BATTLE_END(const smsg_battle_end& result) {
    if (!result.has_battle_his()) throw DecodeError("the battle result holds no record");
    kez::player_t& player = SignedInPlayer();
    const kez::battle_his_t& record = result.battle_his();

    self::add_battle_result(std::make_shared<kez::battle_his_t>(record));
    self::add_chest(result.box_id());
    engine::Log::Info("The battle ended with rank {}", record.rank());
    // A win counts towards the daily bonus only at rank 1, while box_zd_opened is 0 and the limit
    // has not been reached. At the limit the number stays as it is.
    if (player.box_zd_opened() == 0 && player.box_zd_num() < rules::kDailyBonusWins && record.rank() == 1) {
        player.set_box_zd_num(player.box_zd_num() + 1);
    }
    // The mode picker counts what is left of today's bonus wins from this, which the server keeps equal.
    player.set_daily_zd_num(player.box_zd_num());
    // The friends' boards rank the player by these, as the server now holds them.
    rules::KeepBests(player, record);
    ApplyCup(player, result.cup());
    AddBattleGold(player, result.gold());
    self::add_resource(kResourceExp, result.exp());
    player.set_battle_num(player.battle_num() + 1);
    self::add_all_type_num(record.type() == 0 ? rules::kProgressSingleBattle : rules::kProgressTeamBattle, 1);
    ServerHooks::check_battle_achievements();
    // The battle is over, so an offer to rejoin it is withdrawn by passing none.
    ServerHooks::offer_rejoin(std::nullopt);
}

void SMSG_OFFLINE_BATTLE_END(const smsg_offline_battle_end& result) {
    kez::player_t& player = SignedInPlayer();
    // Cups and experience come from offline battles only up to this level; the chest, the gold and
    // the progress below are booked at any level.
    if (player.level() <= rules::kLastBeginnerLevel) {
        ApplyCup(player, result.cup());
        self::add_resource(kResourceExp, result.exp());
    }
    self::add_chest(result.box_id());
    AddBattleGold(player, result.gold());
    self::add_all_type_num(rules::kProgressOfflineBattle, 1);
}

void SMSG_GM_COMMAND(const smsg_gm_command& gift) {
    // Of throws on lists that do not match, before Book has touched the store.
    const Grants grants = Grants::Of(gift);
    grants.Book(false);
    if (!grants.rewards.empty()) GUIRoot::ShowGUI("GainPanel", {grants.rewards});
}

void edit_gm_command(const s_message& message) {
    cmsg_gm_command request;
    request.set_text(message.m_object.Text(0));
    GameTcp::Send(opclient_t::CMSG_GM_COMMAND, request);
}

/// A card runs afresh from now. The year card ends a running month card, whose rest is paid out in jewels.
void StartCard(kez::player_t& player, const tdic_recharge& card, std::vector<Rds>& rewards) {
    // The term is counted from now and replaces the old expiry: a card with value 30 ends 30 days
    // from this moment, whatever was left before.
    const uint64_t now = ServerClock::now();
    const uint64_t expiry = now + card.value * kDayMs;
    if (card.type == kMonthCard) return player.set_yue_time(expiry);
    player.set_nian_time(expiry);
    // This guard also protects the subtraction below, which is unsigned and would wrap around to a
    // huge number for an expired card.
    if (now >= player.yue_time()) return;
    // The division rounds down: 36 hours left give 15 jewels, and less than 2.4 hours give 0.
    rewards.push_back({kRewardResource, kResourceJewel,
                       static_cast<int>((player.yue_time() - now) / kMonthCardMsPerJewel)});
    // Ends the month card, so that its remaining time cannot be paid out a second time.
    player.set_yue_time(0);
}

void SMSG_RECHARGE(const s_net_message& message) {
    if (GUIRoot::HasGUI("ShopPanel")) return;  // The shop books it itself.
    const auto purchase = Decode<smsg_recharge>(message.buffer);
    const tdic_recharge* product = Config::get_t_recharge(purchase.rid());
    if (!product)
        throw DecodeError("the purchase names the unknown product " + std::to_string(purchase.rid()));
    kez::player_t& player = SignedInPlayer();
    Grants grants = Grants::Of(purchase);
    // For a jewel pack the reward lists of the reply are replaced by the amount in the product
    // table; roles in the reply are kept.
    if (product->type == kJewelPack) grants.rewards = {{kRewardResource, kResourceJewel, product->value}};

    prompts::ShowNoticeKey("Message_001");
    rules::NoteRecharge(player);
    // Has to run before Book, because StartCard may append the jewels for an ended month card to
    // these rewards.
    if (product->type != kJewelPack) StartCard(player, *product, grants.rewards);
    grants.Book(false);
    player.set_total_recharge(player.total_recharge() + product->value);

    // During an online battle the purchase is booked without opening a panel over the fight.
    // Otherwise the panels that GUIRoot names are passed on to be hidden.
    if (!BattlePlayers::settings.is_online) grants.Show(GUIRoot::names());
}

}  // namespace

void GlobalMessages::ListenForRewards() {
    On(opclient_t::SMSG_BATTLE_END, SMSG_BATTLE_END);
    On(opclient_t::SMSG_OFFLINE_BATTLE_END, SMSG_OFFLINE_BATTLE_END);
    On(opclient_t::SMSG_GM_COMMAND, SMSG_GM_COMMAND);
    On(opclient_t::SMSG_RECHARGE, SMSG_RECHARGE);
    // This one is a local message and not a server opcode, so its subscription is stored by hand.
    subscriptions_.push_back(Message::register_handle("edit_gm_command", {kForever, edit_gm_command}));
}

}  // namespace game
