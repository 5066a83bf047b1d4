#include <nlohmann/json.hpp>

#include "game/data/rules/chest_clock.h"
#include "game/data/rules/economy.h"
#include "game/net/proto/chest.pb.h"
#include "game/net/proto/reward.pb.h"
#include "game/net/proto/shop.pb.h"
#include "game/net/proto/token.pb.h"
#include "tests/localserver/server_fixture.h"

namespace localserver {
namespace {

using game::Config;
using testing::ElementsAre;

constexpr int kHornRow = 1001;
constexpr int kHorn = 50010001;
constexpr int kRoleRow = 2001;
constexpr int kCapeRow = 3101;
constexpr int kFragment = 10001001;
constexpr int kParcel = 30010001;
constexpr std::uint64_t kDay = 86'400'000;

class Shop : public ServerFixture {
protected:
    Shop() { link_.SignIn("token"); }

    void Edit(const std::function<void(kez::player_t&)>& edit) { server_->EditPlayer(link_.guid, edit); }
    pb::smsg_error Refused(opclient_t opcode,
                           const google::protobuf::Message& request = pb::cmsg_box_info()) {
        link_.Send(opcode, request);
        return link_.AwaitError();
    }
    /// The balances that follow a reply.
    pb::smsg_notify_resource Balances() {
        return link_.Await<pb::smsg_notify_resource>(SMSG_NOTIFY_RESOURCE);
    }

    GameLink link_{port()};
};

TEST_F(Shop, BuyingChargesOnceForWhatFitsTheRow) {
    Edit([](kez::player_t& player) {
        player.set_jewel(35);
        player.set_snow(2 * Config::get_t_shop(kCapeRow)->price);
    });
    const std::pair<std::string, const char*> kRefusals[] = {
        {fmt::format("id: {} num: 0", kHornRow), "Server_bad_request"},
        {fmt::format("id: {} num: -3", kHornRow), "Server_bad_request"},
        {fmt::format("id: {} num: 101", kHornRow), "Server_bad_request"},
        {fmt::format("id: {} num: 4", kHornRow), "Server_not_enough"},
        {fmt::format("id: {} num: 2147483647", kHornRow), "Server_bad_request"},
        {fmt::format("id: {} num: 1", game::rules::kRouletteRow), "Server_bad_request"},
        {"id: 999999 num: 1", "Server_bad_request"},
        {fmt::format("id: {} num: 2", kRoleRow), "Server_bad_request"},
        {fmt::format("id: {} num: 2", kCapeRow), "Server_bad_request"},
    };
    for (const auto& [order, refusal] : kRefusals)
        EXPECT_THAT(Refused(CMSG_ITEM_BUY, Make<pb::cmsg_item_buy>("{}", order)), Says(refusal)) << order;

    link_.Send(CMSG_ITEM_BUY, Make<pb::cmsg_item_buy>("id: {} num: 3", kHornRow));
    const auto bought = link_.Await<pb::smsg_item_buy>(SMSG_ITEM_BUY);
    EXPECT_THAT(bought.value1s(), ElementsAre(kHorn));
    EXPECT_THAT(bought.value2s(), ElementsAre(3));
    EXPECT_EQ(Balances().jewel(), 5);
    EXPECT_EQ(game::rules::ItemCount(link_.StoredPlayer(), kHorn), 3);
}

TEST_F(Shop, ARoleIsSoldOnceAndCounts) {
    Edit([](kez::player_t& player) { player.set_jewel(400); });
    link_.Send(CMSG_ITEM_BUY, Make<pb::cmsg_item_buy>("id: {} num: 1", kRoleRow));
    const auto bought = link_.Await<pb::smsg_item_buy>(SMSG_ITEM_BUY);
    ASSERT_EQ(bought.roles_size(), 1);
    EXPECT_EQ(bought.roles(0).template_id(), Config::get_t_shop(kRoleRow)->value1);
    EXPECT_EQ(Balances().jewel(), 250);
    EXPECT_THAT(Refused(CMSG_ITEM_BUY, Make<pb::cmsg_item_buy>("id: {} num: 1", kRoleRow)),
                Says("Server_owned"));
    EXPECT_EQ(link_.StoredPlayer().jewel(), 250);
}

TEST_F(Shop, SellingAndOpeningTakeOnlyWhatIsHeld) {
    Edit([](kez::player_t& player) {
        game::rules::AddItem(player, kFragment, 7);
        game::rules::AddItem(player, kParcel, 2);
    });
    EXPECT_THAT(Refused(CMSG_ITEM_SELL, Make<pb::cmsg_item_sell>("id: {} num: 8", kFragment)),
                Says("Server_not_enough"));
    EXPECT_THAT(Refused(CMSG_ITEM_SELL, Make<pb::cmsg_item_sell>("id: {} num: 0", kFragment)),
                Says("Server_bad_request"));
    link_.Send(CMSG_ITEM_SELL, Make<pb::cmsg_item_sell>("id: {} num: 3", kFragment));
    link_.Await(SMSG_ITEM_SELL);
    EXPECT_EQ(Balances().gold(), 3 * Config::get_t_item(kFragment)->sell);

    EXPECT_THAT(Refused(CMSG_ITEM_APPLY, Make<pb::cmsg_item_apply>("item_id: {} num: 1", kFragment)),
                Says("Server_bad_request"));
    EXPECT_THAT(Refused(CMSG_ITEM_APPLY, Make<pb::cmsg_item_apply>("item_id: {} num: 3", kParcel)),
                Says("Server_not_enough"));
    link_.Send(CMSG_ITEM_APPLY, Make<pb::cmsg_item_apply>("item_id: {} num: 2", kParcel));
    const auto opened = link_.Await<pb::smsg_item_apply>(SMSG_ITEM_APPLY);
    const auto& box = Config::get_t_item_box(Config::get_t_item(kParcel)->def1)->rewards;
    EXPECT_EQ(opened.types_size(), 2 * std::ssize(box));

    const kez::player_t stored = link_.StoredPlayer();
    EXPECT_EQ(game::rules::ItemCount(stored, kParcel), 0);
    EXPECT_EQ(game::rules::ItemCount(stored, kFragment), 4 + 2 * 3);
}

TEST_F(Shop, TheRouletteDrawsTenADayAndPaysTheCellItNames) {
    Edit([](kez::player_t& player) { player.set_jewel(1000); });
    const kez::player_t start = link_.StoredPlayer();
    const std::vector<game::Rds> cells = game::rules::RouletteCells(start);
    ASSERT_EQ(cells.size(), 10u) << "a sign-in stocks the cells";
    int jewels = 1000;
    for (int draw = 1; draw <= game::rules::kDrawsPerDay; ++draw) {
        link_.Send(CMSG_DUOBAO);
        const int cell = link_.Await<pb::smsg_duobao>(SMSG_DUOBAO).id();
        ASSERT_TRUE(cell >= 0 && cell < 10) << cell;
        const game::Rds& won = cells[static_cast<size_t>(cell)];
        jewels += (won.type == game::kRewardResource && won.value1 == game::kResourceJewel ? won.value2 : 0) -
                  Config::get_t_shop(game::rules::kRouletteRow)->price;
        EXPECT_EQ(Balances().jewel(), jewels);
    }
    EXPECT_THAT(Refused(CMSG_DUOBAO), Says("Server_daily_limit"));
    const kez::player_t end = link_.StoredPlayer();
    EXPECT_EQ(end.duobao_num(), 10);
    EXPECT_EQ(end.jewel(), jewels);
}

TEST_F(Shop, SigningInPaysTodayOnceAndTriplesWhileACardRuns) {
    Edit([](kez::player_t& player) { player.set_sign_index(0); });
    link_.Send(CMSG_SIGN);
    link_.Await(SMSG_SIGN);
    EXPECT_EQ(Balances().gold(), Config::get_t_sign(1)->value2);
    EXPECT_THAT(Refused(CMSG_SIGN), Says("Server_claimed"));

    Edit([this](kez::player_t& player) {
        player.set_sign_index(4);
        player.set_sign_finish(0);
        player.set_yue_time(now_ + kDay);
    });
    link_.Send(CMSG_SIGN);
    link_.Await(SMSG_SIGN);
    EXPECT_EQ(Balances().gold(), Config::get_t_sign(1)->value2 + 3 * Config::get_t_sign(5)->value2);
    EXPECT_EQ(link_.StoredPlayer().sign_finish(), 1);
}

TEST_F(Shop, TheSignInMovesToTheNextDayOnlyOnceTodayIsSigned) {
    Edit([](kez::player_t& player) { player.set_sign_index(2); });
    const auto next_day = [this] {
        now_ += kDay;
        GameLink again(port());
        return again.SignIn("token").player();
    };
    EXPECT_EQ(next_day().sign_index(), 2) << "a day left unsigned is not covered as signed";
    GameLink signer(port());
    signer.SignIn("token");
    signer.Send(CMSG_SIGN);
    signer.Await(SMSG_SIGN);
    const kez::player_t after = next_day();
    EXPECT_EQ(after.sign_index(), 3);
    EXPECT_EQ(after.sign_finish(), 0);
}

TEST_F(Shop, AChestUnlocksOnTheServersClockAndJewelsSkipTheRest) {
    const std::uint64_t start = now_;
    Edit([](kez::player_t& player) {
        player.set_box_ids(1, 2);
        player.set_box_ids(2, 1);
        player.set_jewel(3);
    });
    EXPECT_THAT(Refused(CMSG_START_OPEN_BOX, Make<pb::cmsg_start_open_box>("slot: 1")),
                Says("Server_no_chest"));
    EXPECT_THAT(Refused(CMSG_START_OPEN_BOX, Make<pb::cmsg_start_open_box>("slot: 5")),
                Says("Server_bad_request"));
    link_.Send(CMSG_START_OPEN_BOX, Make<pb::cmsg_start_open_box>("slot: 2"));
    link_.Await(SMSG_START_OPEN_BOX);
    link_.Send(CMSG_START_OPEN_BOX, Make<pb::cmsg_start_open_box>("slot: 3"));
    EXPECT_EQ(link_.AwaitError().code(), static_cast<int>(ERROR_ONE_BOX_OPENING));

    Restart();
    GameLink again(port());
    const kez::player_t stored = again.SignIn("token").player();
    EXPECT_EQ(stored.box_open_slot(), 2);
    const std::uint64_t unlock = stored.box_open_time() - start;
    ASSERT_GT(unlock, 3 * game::rules::kSkipMsPerJewel);
    EXPECT_LE(unlock, static_cast<std::uint64_t>(Config::get_t_chest(2)->time) * 1000);

    again.Send(CMSG_END_OPEN_BOX, Make<pb::cmsg_end_open_box>("slot: 2 is_jewel: 0"));
    EXPECT_THAT(again.AwaitError(), Says("Server_chest_locked"));
    now_ += unlock - 3 * game::rules::kSkipMsPerJewel - 1;
    again.Send(CMSG_END_OPEN_BOX, Make<pb::cmsg_end_open_box>("slot: 2 is_jewel: 1"));
    EXPECT_THAT(again.AwaitError(), Says("Server_not_enough"))
        << "four jewels for a moment past nine minutes";
    now_ += 1;
    again.Send(CMSG_END_OPEN_BOX, Make<pb::cmsg_end_open_box>("slot: 2 is_jewel: 1"));
    const auto opened = again.Await<pb::smsg_end_open_box>(SMSG_END_OPEN_BOX);
    EXPECT_EQ(opened.jewel(), 3);
    EXPECT_EQ(opened.types_size(), Config::get_t_chest(2)->item_num);
    const auto balances = again.Await<pb::smsg_notify_resource>(SMSG_NOTIFY_RESOURCE);
    EXPECT_EQ(balances.jewel(), 0);
    EXPECT_EQ(balances.qixp(), static_cast<std::uint64_t>(opened.value2s(0)));

    again.Send(CMSG_BOX_INFO);
    const auto info = again.Await<pb::smsg_box_info>(SMSG_BOX_INFO);
    EXPECT_THAT(info.box_ids(), ElementsAre(0, 0, 1, 0));
    EXPECT_EQ(info.box_open_slot(), 0);
}

TEST_F(Shop, TheBattleAndShareChestsOpenOnceEarned) {
    EXPECT_THAT(Refused(CMSG_OPEN_BATTLE_BOX), Says("Server_not_earned"));
    EXPECT_THAT(Refused(CMSG_OPEN_FENXIANG_BOX), Says("Server_not_earned"));
    Edit([](kez::player_t& player) {
        player.set_box_zd_num(3);
        player.set_fenxiang_state(1);
    });
    for (const opclient_t open : {CMSG_OPEN_BATTLE_BOX, CMSG_OPEN_FENXIANG_BOX}) {
        link_.Send(open);
        EXPECT_GT(link_
                      .Await<pb::smsg_end_open_box>(open == CMSG_OPEN_BATTLE_BOX ? SMSG_OPEN_BATTLE_BOX
                                                                                 : SMSG_OPEN_FENXIANG_BOX)
                      .types_size(),
                  0);
        EXPECT_THAT(Refused(open), Says("Server_claimed"));
    }
}

TEST_F(Shop, AWithdrawalWaitsADayWithinItsLimits) {
    Edit([](kez::player_t& player) { player.set_qixp(300'000); });
    for (const std::uint64_t amount : {99'999ull, 1'000'001ull, 0ull})
        EXPECT_THAT(Refused(CMSG_WITHDRAW_QIXP, Make<pb::cmsg_withdraw_qixp>("withdraw_num: {}", amount)),
                    Says("Server_bad_amount"));
    link_.Send(CMSG_WITHDRAW_QIXP, Make<pb::cmsg_withdraw_qixp>("withdraw_num: 400000"));
    EXPECT_EQ(link_.AwaitError().code(), static_cast<int>(ERROR_WITHDRAW_QIXP_BALANCE));

    link_.Send(CMSG_WITHDRAW_QIXP, Make<pb::cmsg_withdraw_qixp>("withdraw_num: 250000"));
    link_.Await(SMSG_WITHDRAW_QIXP);
    const auto frozen = Balances();
    EXPECT_EQ(std::tuple(frozen.qixp(), frozen.qixpfrozen(), frozen.qix()),
              std::tuple(50'000u, 250'000u, 0u));

    now_ += kDay - 1;
    link_.Send(CMSG_WITHDRAW_QIXP_LOG);
    auto log = link_.Await<pb::msg_qixp_withdraw_log_list>(SMSG_WITHDRAW_QIXP_LOG);
    ASSERT_EQ(log.withdraw_list_size(), 1);
    EXPECT_EQ(log.withdraw_list(0).status(), 0);
    now_ += 1;
    link_.Send(CMSG_WITHDRAW_QIXP_LOG);
    log = link_.Await<pb::msg_qixp_withdraw_log_list>(SMSG_WITHDRAW_QIXP_LOG);
    EXPECT_EQ(log.withdraw_list(0).status(), 1);
    const kez::player_t paid = link_.StoredPlayer();
    EXPECT_EQ(std::tuple(paid.qixp(), paid.qixpfrozen(), paid.qix()), std::tuple(50'000u, 0u, 250'000u));
}

TEST_F(Shop, AnExchangeIsATransactionForTheWalletOfTokensHeld) {
    Edit([](kez::player_t& player) { player.set_qix(20'000); });
    EXPECT_THAT(Refused(CMSG_GET_QIX_TRANSFER_TX, Make<pb::cmsg_get_qix_transfer_tx>("amount: 12345")),
                Says("Server_bad_amount"));
    link_.Send(CMSG_GET_QIX_TRANSFER_TX, Make<pb::cmsg_get_qix_transfer_tx>("amount: 30000"));
    EXPECT_EQ(link_.AwaitError().code(), static_cast<int>(ERROR_EXCHANGE_QIX_BALANCE));
    link_.Send(CMSG_GET_QIX_TRANSFER_TX, Make<pb::cmsg_get_qix_transfer_tx>("amount: 12300"));
    const auto transaction =
        nlohmann::json::parse(link_.Await<pb::smsg_get_qix_transfer_tx>(SMSG_GET_QIX_TRANSFER_TX).qix_tx());
    for (const char* side : {"from", "to"})
        EXPECT_THAT(transaction.at(side).get<std::string>(), testing::MatchesRegex("0x[0-9a-f]{40}")) << side;
}

TEST_F(Shop, CollectiblesPayTheirDailyPointsOnce) {
    link_.Send(CMSG_GET_NFT_DAILY_REWARD_LIST);
    const auto list = link_.Await<pb::smsg_get_nft_reward_list>(SMSG_GET_NFT_DAILY_REWARD_LIST);
    ASSERT_EQ(list.nftlist_size(), 1);
    EXPECT_EQ(list.status(), 0);
    link_.Send(CMSG_GET_NFT_DAILY_REWARD);
    const int points = link_.Await<pb::smsg_get_nft_reward>(SMSG_GET_NFT_DAILY_REWARD).reward();
    EXPECT_EQ(Balances().qixp(), static_cast<std::uint64_t>(points));
    link_.Send(CMSG_GET_NFT_DAILY_REWARD);
    EXPECT_EQ(link_.AwaitError().code(), static_cast<int>(ERROR_ALREADY_GET_NFT_DAILY_REWARD));
    link_.Send(CMSG_GET_NFT_DAILY_REWARD_LIST);
    EXPECT_NE(link_.Await<pb::smsg_get_nft_reward_list>(SMSG_GET_NFT_DAILY_REWARD_LIST).status(), 0);
}

}  // namespace
}  // namespace localserver
