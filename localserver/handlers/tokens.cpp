/*
 * Turns points into tokens and tokens into jewels, and pays a daily reward for collectibles. A
 * withdrawal moves points into a frozen amount and writes a row; the tokens are credited when the
 * withdrawal log is next asked for after the wait. The way to jewels has two steps: a request gets
 * a prepared transaction and changes no balance, then SettleTransfer checks everything again and
 * moves the balances. Handlers that change a balance save the record before they reply and push
 * balances.
 */
#include <charconv>
#include <optional>
#include <string_view>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "game/data/rules/tokens.h"
#include "game/net/proto/token.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;
using game::rules::TokenLimits;

/// Where exchanged tokens go. The game's wallet settings name the same address.
constexpr std::string_view kReceiverAddress = "0x5e11c0ffee5e11c0ffee5e11c0ffee5e11c0ffee";
constexpr std::string_view kTransferGas = "60000";

/// Withdrawals: pending (0) until their wait is over, then paid (1).
enum WithdrawalStatus : int { kPending = 0, kPaid = 1 };

/// The wallet that this server pretends the player holds.
std::string WalletOf(std::uint64_t guid) { return fmt::format("0x{:040x}", guid); }

/// The player whose pretended wallet that is.
std::optional<std::uint64_t> GuidOfWallet(std::string_view wallet) {
    constexpr std::size_t kGuidDigits = 16;
    // Has to come before the subtraction below, which would wrap for a text shorter than 16
    // characters.
    if (!game::rules::IsWalletAddress(wallet)) return std::nullopt;
    // A guid has 64 bits, so it fits in the last 16 of the 40 digits that WalletOf writes. Guid
    // 255 becomes 38 zeros and ff, and its last 16 digits read back as 255.
    const std::string_view digits = wallet.substr(wallet.size() - kGuidDigits);
    std::uint64_t guid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), guid, 16);
    // from_chars stops at the first character that is no hex digit without reporting an error, so
    // the end is compared too.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // Writing the address again proves that the 24 digits skipped above are zeros and that the
    // letters are lower case. Without this, many addresses would lead to one player.
    if (WalletOf(guid) != wallet) return std::nullopt;
    return guid;
}

/// Pays the tokens of every withdrawal whose wait is over.
void SettleWithdrawals(Services& services, kez::player_t& player) {
    // The min keeps the subtraction from wrapping: with a wait of 1000, a clock at 5000 gives
    // 4000, and a clock at 600 gives 0.
    const std::uint64_t due = services.now() - std::min(services.now(), game::rules::kWithdrawalWaitMs);
    // The record is changed in memory only, so the caller has to save it afterwards.
    for (const auto& row :
         services.database.Run("SELECT guid, amount, tokens FROM withdrawals WHERE player_guid = ? AND "
                               "status = ? AND ctime <= ?",
                               {player.guid(), static_cast<std::uint64_t>(kPending), due})) {
        // Takes off no more than is frozen: 50 frozen and a row of 80 leave 0.
        player.set_qixpfrozen(player.qixpfrozen() - std::min(player.qixpfrozen(), row.number(1)));
        // Credits the tokens written in the row, so a later change of rate does not touch
        // withdrawals already made.
        player.set_qix(player.qix() + row.number(2));
        // The new status keeps the next settlement from crediting this row again.
        services.database.Run("UPDATE withdrawals SET status = ? WHERE guid = ?",
                              {static_cast<std::uint64_t>(kPaid), row.number(0)});
    }
}

void Withdraw(const Request& request) {
    const std::uint64_t amount = request.Read<pb::cmsg_withdraw_qixp>().withdraw_num();
    Player player = request.services.players.Load(request.guid);
    kez::player_t& record = player.record;
    const TokenLimits limits = TokenLimits::Of(game::rules::kPointsToTokensRule);
    if (!game::rules::IsTokenAmountAllowed(limits, game::rules::kPointsToTokensRule, amount))
        throw Refusal("Server_bad_amount");
    // Also keeps the subtraction below from wrapping.
    if (record.qixp() < amount) throw Refusal("Server_not_enough", ERROR_WITHDRAW_QIXP_BALANCE);

    // The points only change place: 500 free and 0 frozen become 300 and 200 after a withdrawal of
    // 200. They stay frozen until SettleWithdrawals takes them off.
    record.set_qixp(record.qixp() - amount);
    record.set_qixpfrozen(record.qixpfrozen() + amount);
    request.services.database.Run(
        "INSERT INTO withdrawals (guid, player_guid, amount, tokens, status, ctime) VALUES (?, ?, ?, ?, ?, "
        "?)",
        {request.services.database.NewGuid(), request.guid, amount, amount * limits.rate,
         static_cast<std::uint64_t>(kPending), request.services.now()});
    request.services.players.Save(player);
    pb::smsg_withdraw_qixp reply;
    // The reply's field is an int, so a balance of 3000000000 is sent as 2147483647.
    reply.set_qixp_num(static_cast<int>(std::min<std::uint64_t>(record.qixp(), INT32_MAX)));
    reply.set_qixpfrozen_num(record.qixpfrozen());
    request.Reply(SMSG_WITHDRAW_QIXP, reply);
    request.services.PushBalances(record);
}

void WithdrawalLog(const Request& request) {
    Player player = request.services.players.Load(request.guid);
    // Settling first lets the rows read below already show as paid, and is what credits their
    // tokens.
    SettleWithdrawals(request.services, player.record);
    request.services.players.Save(player);
    pb::msg_qixp_withdraw_log_list reply;
    reply.set_player_guid(request.guid);
    for (const auto& row :
         request.services.database.Run("SELECT guid, amount, tokens, status, ctime FROM withdrawals WHERE "
                                       "player_guid = ? ORDER BY ctime DESC, guid DESC",
                                       {request.guid})) {
        kez::qixp_withdraw_log& entry = *reply.add_withdraw_list();
        entry.set_guid(row.number(0));
        entry.set_player_guid(request.guid);
        entry.set_amount(row.number(1));
        // The difference between points given and tokens received, held at 0: 100 against 95 gives
        // 5, 100 against 200 gives 0.
        entry.set_tax(row.number(1) > row.number(2) ? row.number(1) - row.number(2) : 0);
        entry.set_status(static_cast<int>(row.number(3)));
        entry.set_ctime(row.number(4));
    }
    request.Reply(SMSG_WITHDRAW_QIXP_LOG, reply);
    request.services.PushBalances(player.record);
}

// Reserves and saves nothing. The balance may change before the transfer arrives, which is why
// SettleTransfer repeats these checks.
void TransferTransaction(const Request& request) {
    const std::uint64_t amount = request.Read<pb::cmsg_get_qix_transfer_tx>().amount();
    const kez::player_t record = request.services.players.Load(request.guid).record;
    const TokenLimits limits = TokenLimits::Of(game::rules::kTokensToJewelsRule);
    if (!game::rules::IsTokenAmountAllowed(limits, game::rules::kTokensToJewelsRule, amount))
        throw Refusal("Server_bad_amount");
    if (record.qix() < amount) throw Refusal("Server_not_enough", ERROR_EXCHANGE_QIX_BALANCE);
    const nlohmann::json transaction = {{"from", WalletOf(request.guid)},
                                        {"to", kReceiverAddress},
                                        {"gas", kTransferGas},
                                        {"data", fmt::format("{}", amount)}};
    pb::smsg_get_qix_transfer_tx reply;
    reply.set_qix_tx(transaction.dump());
    request.Reply(SMSG_GET_QIX_TRANSFER_TX, reply);
}

/// Stands in for the chain: a player who holds no collectible is given one for the first role they own.
void EnsureCollectible(Player& player) {
    // With no role to give, the list stays empty and NftClaim refuses.
    if (player.record.nftroles_size() > 0 || player.roles.empty()) return;
    player.record.add_nftroles(player.roles.front()->guid());
}

void NftList(const Request& request) {
    Player player = request.services.players.Load(request.guid);
    EnsureCollectible(player);
    // NftClaim loads the record afresh and gives no collectible itself, so the one given here has
    // to be saved.
    request.services.players.Save(player);
    const kez::player_t& record = player.record;
    pb::smsg_get_nft_reward_list reply;
    reply.set_status(record.nftreward());
    // The same product that NftClaim pays: 3 collectibles at 10 points each would show 30.
    reply.set_reward(
        static_cast<int>(game::rules::kNftDailyPoints * static_cast<std::uint64_t>(record.nftroles_size())));
    for (const std::uint64_t token : record.nftroles()) {
        kez::nft_t& entry = *reply.add_nftlist();
        entry.set_tokenid(token);
        // One flag on the player covers the whole list, so the entries all show the same status.
        entry.set_dailystatus(record.nftreward() != 0 ? 1 : 0);
        entry.set_ctime(record.birth_time());
    }
    request.Reply(SMSG_GET_NFT_DAILY_REWARD_LIST, reply);
}

void NftClaim(const Request& request) {
    Player player = request.services.players.Load(request.guid);
    kez::player_t& record = player.record;
    if (record.nftroles_size() == 0) throw Refusal("Server_not_earned", ERROR_HAVE_NO_NFT_ROLE);
    if (record.nftreward() != 0) throw Refusal("Server_claimed", ERROR_ALREADY_GET_NFT_DAILY_REWARD);
    const std::uint64_t points =
        game::rules::kNftDailyPoints * static_cast<std::uint64_t>(record.nftroles_size());
    // The flag and the points go into one save, so a second claim finds the flag set and is
    // refused.
    record.set_nftreward(1);
    record.set_qixp(record.qixp() + points);
    request.services.players.Save(player);
    pb::smsg_get_nft_reward reply;
    reply.set_reward(static_cast<int>(points));
    request.Reply(SMSG_GET_NFT_DAILY_REWARD, reply);
    request.services.PushBalances(record);
}

}  // namespace

// Each refusal returns false before anything is changed; there is no request here to answer with
// an error.
bool SettleTransfer(Services& services, std::string_view from, std::string_view to, std::uint64_t amount) {
    const std::optional<std::uint64_t> guid = GuidOfWallet(from);
    if (!guid || to != kReceiverAddress) return false;
    const TokenLimits limits = TokenLimits::Of(game::rules::kTokensToJewelsRule);
    if (!game::rules::IsTokenAmountAllowed(limits, game::rules::kTokensToJewelsRule, amount)) return false;
    std::optional<Player> player = services.players.Find(*guid);
    if (!player || player->record.qix() < amount) return false;

    kez::player_t& record = player->record;
    // The rate divides here, where Withdraw multiplies by its own: 300 tokens at a rate of 100
    // give 3 jewels.
    const std::uint64_t jewels = amount / limits.rate;
    record.set_qix(record.qix() - amount);
    game::rules::AddResource(record, game::kResourceJewel,
                             static_cast<int>(std::min<std::uint64_t>(jewels, INT32_MAX)));
    services.players.Save(*player);
    pb::smsg_exchange_jewele notice;
    notice.set_qix_num(amount);
    notice.set_jewel(jewels);
    services.Push(*guid, SMSG_EXCHANGE_JEWEL, notice);
    services.PushBalances(record);
    return true;
}

Routes TokenRoutes() {
    return {
        {CMSG_WITHDRAW_QIXP, {Withdraw}},
        {CMSG_WITHDRAW_QIXP_LOG, {WithdrawalLog}},
        {CMSG_GET_QIX_TRANSFER_TX, {TransferTransaction}},
        {CMSG_GET_NFT_DAILY_REWARD_LIST, {NftList}},
        {CMSG_GET_NFT_DAILY_REWARD, {NftClaim}},
    };
}

}  // namespace localserver
