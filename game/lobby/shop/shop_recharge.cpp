/*
 * Fills the recharge page with offers and books a purchase once the server confirms it. An icon
 * carries its offer's id as its name, which Recharge reads back to find the row and to refuse a
 * card that still runs. This code writes to the player record only in SMSG_RECHARGE, which grants
 * jewels or sets a card's end. Those ends are absolute times in milliseconds, and the list derives
 * its masks from them.
 */
#include "engine/core/parse_number.h"
#include "game/data/rules/card_claims.h"
#include "game/data/rules/economy.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/grants.h"
#include "game/lobby/hall/hall_panel.h"
#include "game/lobby/shop/shop_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/shop.pb.h"
#include "game/shell/date_time.h"
#include "game/shell/platform_config.h"
#include "game/shell/share_manager.h"

namespace game {
namespace {

/// Values of `tdic_recharge::type`.
enum OfferType : int { kJewelPack = 1, kMonthCard = 2, kYearCard = 3 };
constexpr int kHiddenOffer = 2;
constexpr int kOfferNameColour = 2;

// The comparison is strict, so a card whose end equals the present moment no longer runs, and an
// end of 0 means no card.
bool Runs(std::uint64_t card_end) { return TimerManager::now() < card_end; }

// Times are unsigned, so the subtraction is made only while the end lies ahead; a past end counts
// as 0 instead of wrapping to a huge number.
std::string DaysLeft(std::uint64_t card_end) {
    const std::uint64_t now = TimerManager::now();
    return TimeUtil::count_time_day(static_cast<int64_t>(card_end > now ? card_end - now : 0), 1);
}

}  // namespace

void ShopPanel::InitRechargeList() {
    const kez::player_t& player = *self::player;
    int k = 0;
    for (const auto& [id, offer] : Config::tdic_rechargeDic) {
        // Hidden offers are skipped before k advances, so they leave no gap in the grid.
        if (offer.check == kHiddenOffer) continue;
        Object& cell = AddCell(*recharge_res_, k++);

        Object& icon = cell.Child("icon");
        IconPanel::SetIcon(icon.Get<Sprite>(), offer.icon);
        icon.SetName(std::to_string(offer.id));
        OnClick(icon, &ShopPanel::Recharge, "du");
        Label& name = cell.Get<Label>("name");
        name.SetText(offer.name);
        IconPanel::InitQualityLabel(name, kOfferNameColour);
        cell.Get<Label>("price").SetText(std::to_string(offer.price));

        std::optional<std::uint64_t> running;
        if (Runs(player.yue_time()) && offer.type == kMonthCard) running = player.yue_time();
        // Tested second so that the year card wins: while it runs, month and year offers alike are
        // masked with its remaining time, even if a month card runs too.
        if (Runs(player.nian_time()) && offer.type >= kMonthCard) running = player.nian_time();
        SetActive(cell.Child("mask"), running.has_value());
        if (running) {
            cell.Get<Label>("mask/Label").SetText(ScriptText("ShopPanel_006") + "\n" + DaysLeft(*running));
            HallPanel::GrayLabel(name);
        }
    }
    FinishList(k);
}

void ShopPanel::Recharge(Object& icon) {
    const tdic_recharge* offer = Config::get_t_recharge(engine::TryParseNumber<int>(icon.name()).value_or(0));
    if (!offer) return;
    const kez::player_t& player = *self::player;
    recharge_id_ = offer->id;
    recharge_order_id = ShareManager::GetShareID(self::guid) + "-" + std::to_string(TimerManager::now());
    const auto refuse = [](std::uint64_t card_end) {
        prompts::ShowNotice(Config::Format(ScriptText("ShopPanel_014"), {DaysLeft(card_end)}));
    };
    // A running month card does not block the year card, because SMSG_RECHARGE refunds it in
    // jewels.
    if (offer->type == kYearCard && Runs(player.nian_time())) return refuse(player.nian_time());
    if (offer->type == kMonthCard) {
        if (Runs(player.nian_time())) return refuse(player.nian_time());
        if (Runs(player.yue_time())) return refuse(player.yue_time());
    }
    // The platform sells nothing here: only the channel that sells no jewels says so.
    if (platform_config_common::m_platform == "android_kelptor") prompts::ShowNoticeKey("ShopPanel_019");
}

void ShopPanel::CanelRecharge() {
    recharge_id_ = 0;
    prompts::ShowNoticeKey("ShopPanel_017");
    prompts::HideMask();
}

void ShopPanel::RechargeDone(const std::string& /*platform*/, const std::vector<std::string>& /*codes*/) {
    const protocol::game::cmsg_recharge prepared;
    Log::Info("ShopPanel: a purchase of {} bytes stays unsent", prepared.ByteSizeLong());
}

void ShopPanel::SMSG_RECHARGE(const protocol::game::smsg_recharge& reply) {
    prompts::HideMask();
    prompts::ShowNoticeKey("ShopPanel_018");
    kez::player_t& player = *self::player;
    // Noted before the row is looked up, so this happens even for an id without a row.
    rules::NoteRecharge(player);
    const tdic_recharge* offer = Config::get_t_recharge(reply.rid());
    if (!offer) return Log::Error("ShopPanel: t_recharge has no row {}", reply.rid());

    Grants grants = Grants::Of(reply);
    if (offer->type == kJewelPack) {
        grants.rewards = {{kRewardResource, kResourceJewel, offer->value, 0}};
    } else {
        const std::uint64_t now = TimerManager::now();
        // A card's value is its number of days, counted from now: 30 gives now + 30 * kDayMs.
        // Negative values count as 0, and the cast comes first so that the product is computed in
        // 64 bits.
        const std::uint64_t end = now + static_cast<std::uint64_t>(std::max(offer->value, 0)) * kDayMs;
        if (offer->type == kMonthCard) {
            player.set_yue_time(end);
        } else {
            player.set_nian_time(end);
            if (Runs(player.yue_time())) {
                // The refund depends on the month card's end, so it must be worked out before that
                // end is cleared.
                grants.rewards.push_back(
                    {kRewardResource, kResourceJewel, rules::MonthCardRefund(player.yue_time(), now), 0});
                player.set_yue_time(0);
            }
        }
    }
    grants.Book(false);
    grants.Show({"ShopPanel", "BackPanel"});
    player.set_total_recharge(player.total_recharge() + offer->value);
    recharge_id_ = 0;
    SelectPage(kRecharge);
}

}  // namespace game
