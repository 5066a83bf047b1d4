/*
 * Drives the withdrawal and exchange windows by clicks and typing against a local server, and
 * checks what reaches the wallet application and what becomes of the balances. A test launches to
 * the hall, may edit the player's record on the server and launch again, and then may install a
 * fake wallet in WalletManager. A press on the exchange button goes to the server first, then to
 * the wallet chooser, and from there to the fake's Call, which answers through a callback.
 * Balances are whole ten-thousandths of a token, so 12,300 is 1.23 tokens, and one token buys 100
 * jewels.
 */
#include <gmock/gmock.h>

#include "engine/core/split.h"
#include "game/data/rules/tokens.h"
#include "game/data/self.h"
#include "game/lobby/shop/wallet_manager.h"
#include "game/lobby/shop/wallet_select.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/gui_root.h"
#include "game/shell/wallet_config.h"
#include "localserver/handlers/handlers.h"
#include "localserver/server.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using game::self;
using game::WalletManager;
using testing::ElementsAre;

// The first two paths belong to the withdrawal side of the window, the last two to the exchange
// side. What an input shows is held by its child "Label", so the tests append "/Label" to read an
// input back, while the result labels are read directly.
constexpr const char* kInput = "ExchangePanel/withdraw/left_panel/content/form_num_label";
constexpr const char* kResult = "ExchangePanel/withdraw/left_panel/content/to_num_label";
constexpr const char* kExchangeInput = "ExchangePanel/recharge/panel/content/form_num_label";
constexpr const char* kJewels = "ExchangePanel/recharge/panel/content/to_num_label";

/// A wallet application that records each call and answers it as the test says.
class ScriptedWallet : public game::WalletApp {
public:
    explicit ScriptedWallet(std::vector<std::string>& calls, std::string answer)
        : calls_(calls), answer_(std::move(answer)) {}
    // The answer is given before Call returns, so a test may check calls_ and IsLogin right after
    // the click. A method other than these three is recorded but gets no answer.
    void Call(const std::string& method, const std::string& text, const Answer& answer) override {
        calls_.push_back(method + " " + text);
        if (method == "transfer") answer("OnTransferFinished", answer_);
        if (method == "authorize") answer("OnAuthorizeFinished", answer_);
        if (method == "signature") answer("OnSignatureFinished", answer_);
    }

private:
    // Refers to the fixture's list, so the record stays when Script puts another wallet in this
    // one's place.
    std::vector<std::string>& calls_;
    std::string answer_;
};

/// A wallet application whose transfers the local server carries, as the chain would: a transfer it takes is
/// answered done, one it refuses failed.
class ChainWallet : public game::WalletApp {
public:
    explicit ChainWallet(localserver::Server& server) : server_(server) {}
    void Call(const std::string& method, const std::string& text, const Answer& answer) override {
        if (method != "transfer") return answer("OnTransferFinished", "1/0/{}");
        // 1/chain/Transfer/from/receiver/to/amount/sign/
        const std::vector<std::string_view> fields = engine::Split(text, '/');
        // Fields are read by position. In 1/97/Transfer/A/R/B/1.23/GLIM/ field 3 is A, field 5 is
        // B and field 6 is 1.23, which parses to 12,300 units; field 4 is not used. A text with
        // too few slashes makes at() throw.
        const std::optional<std::uint64_t> amount = game::rules::ParseTokenAmount(fields.at(6));
        bool carried = false;
        // The result is written through a captured reference and read right below, so Run has to
        // finish the callback before it returns. An amount that does not parse leaves it false
        // without calling SettleTransfer, and the wallet then answers failed.
        server_.Run([&](localserver::Services& services) {
            carried = amount && localserver::SettleTransfer(services, fields.at(3), fields.at(5), *amount);
        });
        answer("OnTransferFinished", carried ? "0/0/{}" : "1/0/{}");
    }

private:
    localserver::Server& server_;
};

class Tokens : public GameTest {
protected:
    void TearDown() override {
        // The manager outlives a test, while the fakes hold references to the fixture's list or to
        // the server. The wallet is therefore dropped first, before the base class takes the game
        // down.
        WalletManager::SetApp(nullptr);
        GameTest::TearDown();
    }
    // Launches twice: the first launch gives the player a record and a guid to edit by, and the
    // second makes the client load the edited record. Without the second, the client would go on
    // showing the old figures.
    void LaunchWith(const std::function<void(kez::player_t&)>& edit) {
        LaunchToHall();
        game().application().server().EditPlayer(self::player->guid(), edit);
        LaunchToHall();
    }
    // Replaces only the application behind the manager. The manager itself, with its Address and
    // IsLogin, carries over from one script to the next.
    void Script(const std::string& answer) {
        WalletManager::SetApp(std::make_unique<ScriptedWallet>(calls_, answer));
    }

    std::vector<std::string> calls_;
};

TEST_F(Tokens, TheWalletChooserStandsReadyAndHiddenFromTheStart) {
    LaunchToHall();
    ASSERT_TRUE(game::GUIRoot::HasGUI("WalletSelect")) << "made with the main scene's wallet settings";
    // The chooser object exists from the start and only its root is hidden, so HasGUI alone does
    // not tell whether the player can see it.
    EXPECT_TRUE(game::WalletSelect::Instance);
    EXPECT_FALSE(game().IsShown("WalletSelect/root"));
}

TEST_F(Tokens, TheCodeScreenClosesWithoutATextToShow) {
    LaunchToHall();
    game::GUIRoot::ShowGUI("WalletConnectPanel");
    game().Step(2);
    EXPECT_FALSE(game::GUIRoot::HasGUI("WalletConnectPanel")) << "nothing to show";
    game::GUIRoot::ShowGUI("WalletConnectPanel", {std::string("wc:glimmock@2")});
    game().Step(2);
    EXPECT_TRUE(game().IsShown("WalletConnectPanel/z_code"));
}

TEST_F(Tokens, TypedAmountsKeepToTheWithdrawalLimitsAndAWithdrawalWaitsItsDay) {
    LaunchWith([](kez::player_t& player) { player.set_qixp(400'000); });
    game().Click("TopPanel/Anchor_top_right/qix_pro/withdraw_btn");
    // An amount is held between 10 and 100 and cut, not rounded, after four decimals: 12.34567
    // gives 12.3456. A number too long for 64 bits still counts as too large and gives 100. "1e3"
    // gives 10, not 100, so it is not read as a thousand; what is no plain number falls to the
    // least.
    const std::pair<const char*, const char*> kTyped[] = {{"12.5", "12.5"},
                                                          {"500", "100"},
                                                          {"abc", "10"},
                                                          {"", "10"},
                                                          {"12.34567", "12.3456"},
                                                          {"99999999999999999999999", "100"},
                                                          {"-5", "10"},
                                                          {"1e3", "10"}};
    for (const auto& [typed, shown] : kTyped) {
        game().Type(kInput, typed);
        game().TapKey(engine::Key::kReturn);
        EXPECT_EQ(game().Text(std::string(kInput) + "/Label"), shown) << typed;
        EXPECT_EQ(game().Text(kResult), shown) << typed;
    }
    game().Type(kInput, "30");
    game().TapKey(engine::Key::kReturn);
    game().Click("ExchangePanel/withdraw/left_panel/content/extract_btn");
    // The mask goes once the server has answered; the balances are only worth reading after that.
    game().WaitGone("MaskPanel");
    game().Wait("ExchangePanel/withdraw/right_panel/content/ScrollView/content/item/time_label");
    game().StepSeconds(0.3f);
    // Of 400,000 units, the 30 tokens asked for move 300,000 to the frozen balance and leave
    // 100,000. They are not gone yet, only held for the day that the item's label counts down.
    EXPECT_EQ(self::player->qixp(), 100'000u);
    EXPECT_EQ(self::player->qixpfrozen(), 300'000u);
    // A whole day, less what the clock has moved on since the request, which may be nothing yet.
    EXPECT_THAT(game().Text("ExchangePanel/withdraw/right_panel/content/ScrollView/content/item/time_label"),
                testing::AnyOf(testing::StartsWith("23:59"), testing::Eq("24:00:00")));
    // The input still says 30, so this asks for 300,000 units out of 100,000. A refusal must leave
    // the balance as it was, not take what there is.
    game().Click("ExchangePanel/withdraw/left_panel/content/extract_btn");
    game().WaitGone("MaskPanel");
    EXPECT_EQ(self::player->qixp(), 100'000u) << "the server refuses what is not there";
}

TEST_F(Tokens, AnExchangeHandsTheServersTransactionToTheWallet) {
    LaunchWith([](kez::player_t& player) { player.set_qix(50'000); });
    game().Click("TopPanel/Anchor_top_right/jewel_pro/rechag_btn");
    EXPECT_EQ(game().Text(std::string(kExchangeInput) + "/Label"), "1");
    EXPECT_EQ(game().Text(kJewels), "100");
    // Only what reads as a decimal number counts: ".5" does not, and falls to the least.
    const std::tuple<const char*, const char*, const char*> kTyped[] = {
        {".5", "0.01", "1"}, {"+20", "20", "2000"}, {"1.2345", "1.23", "123"}};
    // The least exchange is 0.01 tokens, for 1 jewel, and amounts are cut to two decimals: 1.2345
    // becomes 1.23, for 123 jewels. The order of the rows matters, as the last one stays typed and
    // is the amount that the transfers below must carry.
    for (const auto& [typed, tokens, jewels] : kTyped) {
        game().Type(kExchangeInput, typed);
        game().TapKey(engine::Key::kReturn);
        EXPECT_EQ(game().Text(std::string(kExchangeInput) + "/Label"), tokens) << typed;
        EXPECT_EQ(game().Text(kJewels), jewels) << typed;
    }

    // The number before the first slash is the outcome: 0 is done, 1 failed and 2 cancelled. Only
    // 0 may log the wallet in, but after each of them the chooser is closed.
    for (const char* answer : {"0/0/{}", "1/0/{}", "2/0/{}"}) {
        calls_.clear();
        Script(answer);
        // An earlier round may have logged the wallet in; without this reset, the check after the
        // click could pass on the old value.
        WalletManager::GetInstance().IsLogin = false;
        game().Click("ExchangePanel/recharge/panel/content/r_extract_btn");
        game().Wait("WalletSelect/root/tp_btn");
        game().Click("WalletSelect/root/tp_btn");
        ASSERT_EQ(calls_.size(), 1u) << answer;
        // The doubled braces are fmt's way to write single ones, so the pattern reads
        // [0-9a-f]{40}. The only thing filled in is the configured address.
        EXPECT_THAT(calls_[0], testing::MatchesRegex(fmt::format(
                                   "transfer 1/97/Transfer/0x[0-9a-f]{{40}}/{}/0x[0-9a-f]{{40}}/1.23/GLIM/",
                                   game::WalletConfig::ReceiveQixAddress)))
            << answer;
        EXPECT_EQ(WalletManager::GetInstance().IsLogin, answer[0] == '0') << answer;
        EXPECT_FALSE(game().IsShown("WalletSelect/root"));
    }
    game().Click("ExchangePanel/recharge/panel/content/r_extract_btn");
    game().Click("WalletSelect/root/exit");
    EXPECT_TRUE(game().IsShown("SelectPanel")) << "closing the chooser says nothing was exchanged";
    EXPECT_EQ(self::player->qix(), 50'000u) << "only the server moves tokens";
}

TEST_F(Tokens, AnExchangeThatTheChainCarriesPaysItsJewels) {
    LaunchWith([](kez::player_t& player) {
        player.set_qix(30'000);
        player.set_jewel(5);
    });
    // Set after LaunchWith, so that the wallet refers to the server of the launch that is being
    // played.
    WalletManager::SetApp(std::make_unique<ChainWallet>(game().application().server()));
    game().Click("TopPanel/Anchor_top_right/jewel_pro/rechag_btn");
    game().Type(kExchangeInput, "1.2345");
    game().TapKey(engine::Key::kReturn);
    for (const int round : {1, 2}) {
        WalletManager::GetInstance().IsLogin = false;
        game().Click("ExchangePanel/recharge/panel/content/r_extract_btn");
        game().Wait("WalletSelect/root/tp_btn");
        game().Click("WalletSelect/root/tp_btn");
        // The jewels come from the server some time after the wallet's answer, so they are waited
        // for. They go from 5 to 128 and then 251, while the tokens go from 30,000 to 17,700 and
        // then 5,400.
        game().WaitUntil("the exchange's balances", [&] { return self::player->jewel() == 5 + 123 * round; });
        EXPECT_TRUE(WalletManager::GetInstance().IsLogin) << round;
        EXPECT_EQ(self::player->qix(), 30'000u - 12'300u * static_cast<unsigned>(round)) << round;
    }
    // A third exchange would need 12,300 units and only 5,400 are left, so the server is to refuse
    // before the chooser opens.
    game().Click("ExchangePanel/recharge/panel/content/r_extract_btn");
    game().WaitGone("MaskPanel");
    EXPECT_FALSE(game().IsShown("WalletSelect/root")) << "no transaction for tokens that are not there";

    // The chain carries only the player's own tokens, to the exchange, and no more than are there.
    const std::string wallet = fmt::format("0x{:040x}", self::player->guid());
    const std::string receiver = game::WalletConfig::ReceiveQixAddress;
    // The first row pays the player's own wallet, the second pays from a wallet that is not the
    // player's, and the third asks for more than the 5,400 units left. The last is well within the
    // balance, but 150 units at 100 a jewel would come to one and a half jewels.
    const std::tuple<std::string, std::string, std::uint64_t> kRefused[] = {{wallet, wallet, 100},
                                                                            {receiver, receiver, 100},
                                                                            {wallet, receiver, 12'300},
                                                                            {wallet, receiver, 150}};
    for (const auto& [from, to, amount] : kRefused) {
        // Starts as true, so the check below can pass only if the callback ran and the transfer
        // was turned down.
        bool carried = true;
        game().application().server().Run(
            [&, &from = from, &to = to, &amount = amount](localserver::Services& services) {
                carried = localserver::SettleTransfer(services, from, to, amount);
            });
        EXPECT_FALSE(carried) << from << " " << to << " " << amount;
    }
    // Launching again reads the record back from the server, which shows that the figures seen so
    // far were not just the client's own.
    LaunchToHall();
    EXPECT_EQ(self::player->qix(), 5'400u) << "the server kept the same figures";
    EXPECT_EQ(self::player->jewel(), 251);
}

TEST_F(Tokens, TheWalletsAnswersAreReadAtTheirFirstTwoSlashesOnly) {
    LaunchToHall();
    std::vector<std::string> addresses;
    std::vector<std::string> signatures;
    // Only the first two slashes separate: the outcome 0, a middle field 1, and then the whole
    // JSON text, whose address may hold a slash of its own.
    Script("0/1/{\"wallet\": \"0xabc/def\"}");
    WalletManager& wallet = WalletManager::GetInstance();
    wallet.Authorize([&](const std::string& address) { addresses.push_back(address); });
    EXPECT_THAT(addresses, ElementsAre("0xabc/def"));
    EXPECT_TRUE(wallet.IsLogin);
    EXPECT_EQ(calls_.back(), "authorize 1/97");

    wallet.IsLogin = false;
    Script("2/1/{\"wallet\": \"0x2\"}");
    wallet.Authorize([&](const std::string& address) { addresses.push_back(address); });
    EXPECT_EQ(wallet.Address, "0x2") << "a cancel still leaves the address";
    EXPECT_FALSE(wallet.IsLogin);
    // The callback is for a success only. The cancelled call changed Address, but added nothing to
    // the list.
    EXPECT_EQ(addresses.size(), 1u);

    Script("0/0/{\"sign\": \"s/g\"}");
    wallet.Signature("hello", [&](const std::string& address, const std::string& sign) {
        signatures.push_back(address + " " + sign);
    });
    // The address handed over is the one left by the cancelled authorization; the signature's own
    // answer holds none.
    EXPECT_THAT(signatures, ElementsAre("0x2 s/g"));
    // An outcome that is no number, a missing second slash and a rest that is not JSON must each
    // be dropped without calling back and without throwing.
    for (const char* broken : {"x/1/{}", "0/1", "0/0/not json", ""}) {
        Script(broken);
        wallet.Signature("hello", [&](const std::string&, const std::string&) { signatures.push_back("?"); });
    }
    EXPECT_EQ(signatures.size(), 1u);

    const std::size_t before = calls_.size();
    const std::string good(40, 'a');
    // Both refusals come before the wallet is called, as the unchanged count of calls shows. The
    // second address has the right length, but its last character is no hexadecimal digit.
    EXPECT_FALSE(wallet.Transfer("0x" + good + "/0x", "0x" + good, "1")) << "a slash would shift the fields";
    EXPECT_FALSE(wallet.Transfer("0x" + good, "0x" + std::string(39, 'a') + "g", "1"));
    EXPECT_EQ(calls_.size(), before);

    WalletManager::SetApp(nullptr);
    // True means that the arguments were accepted, not that anything was sent: it is returned even
    // with no wallet application set.
    EXPECT_TRUE(wallet.Transfer("0x" + good, "0x" + good, "1"));
}

}  // namespace
}  // namespace test
