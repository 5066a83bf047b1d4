/*
 * Drives the wallet flows through a scripted session and judges them by the log of calls that
 * reached it. The fixture installs that session in a process-wide slot, and tests then change its
 * fields between Step calls, so a field has to be set before the frames that should see it. The
 * account and signature checks at the end need neither session nor frames.
 */
#include "host/services/wallet/eth.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "host/services/ui/standard_windows.h"
#include "host/services/ui/ui_layer.h"
#include "host/services/ui/window_manager.h"
#include "host/services/wallet/keys.h"
#include "host/services/wallet/mnemonic.h"
#include "tests/host/support/host_world.h"

namespace Tavrin::Wallet {
namespace {

constexpr const char* kFrom = "0x2c7536e3605d9c16a7a3d7b1898e529396a65c23";

/// A wallet app as the test scripts it: accounts appear when it is opened, and requests are answered in turn.
class ScriptedSession : public WalletSession {
public:
    // Connected() is derived from this list, so a test connects the session simply by filling
    // accounts.
    std::vector<std::string> Accounts() const override { return accounts; }
    std::string ConnectionUri() const override { return "wc:session@2"; }
    bool ReadyForUserPrompt() const override { return ready; }
    bool Connecting() const override { return connecting; }
    bool Connected() const override { return !accounts.empty(); }
    // Only logs: accounts stay as they were, so Connected() does not change after this call.
    Task<> Connect() override {
        log.push_back("connect");
        return Task<>::FromResult(true);
    }
    Task<> Disconnect() override {
        log.push_back("disconnect");
        return Task<>::FromResult(true);
    }
    // Hands out the shared answer member, which a test may settle before or after the request is
    // made.
    Task<std::string> Request(const std::string& method, const nlohmann::json& params) override {
        // dump() writes compact JSON with object keys sorted, which is why the expected strings
        // below have no spaces and list keys alphabetically.
        log.push_back(method + " " + params.dump());
        return answer;
    }
    int ChainId() const override { return 56; }
    bool CreatesSessionOnDisconnect() const override { return reconnects; }
    void OpenWallet() override {
        log.push_back("open");
        // Opening the wallet is what makes Connected() true, provided the test filled bound first.
        accounts = bound;
    }

    std::vector<std::string> accounts, bound;
    bool ready = false, connecting = false, reconnects = false;
    Task<std::string> answer;
    std::vector<std::string> log;
};

/// A message to sign as typed data.
struct Mail {
    static constexpr std::string_view kPrimaryType = "Mail";
    // The extra brace level makes the value an array of field objects:
    // {"Mail":[{"name":"contents","type":"string"}]}.
    static nlohmann::json Types() { return {{"Mail", {{{"name", "contents"}, {"type", "string"}}}}}; }
    std::string contents;
};
// Found by argument-dependent lookup, so it must stay in the same namespace as Mail.
void to_json(nlohmann::json& json, const Mail& mail) { json = {{"contents", mail.contents}}; }

class EthTest : public test::HostWorld {
protected:
    // session_ has a default member initializer, so it already exists when this body runs.
    EthTest() { WalletConnectActions::SetSession(session_); }
    ~EthTest() override {
        // The slot and the window manager outlive the fixture; without this reset the next test
        // would inherit the session and any message box left open.
        WalletConnectActions::SetSession(nullptr);
        UI::WindowManager::instance().ClearAll();
    }

    /// What the flow called back with after a few frames, or "unset"; a flow still waiting reports later.
    std::string Send(const std::string& from) {
        // The marker differs from the empty string, which is a real outcome: the flow ended
        // without a hash.
        result_ = "unset";
        ETH::SignTransactionAsync(
            "0xabcdef", "0x00000000000000000000000000000000000000aa", from, "21000",
            [this](const std::string& uri) { session_->log.push_back("uri " + uri); },
            [this](const std::string& hash) { result_ = hash; });
        // Stops at the first callback or after ten frames. A flow still waiting can write result_
        // during later Steps, which is why it is a member and not a local.
        for (int i = 0; i < 10 && result_ == "unset"; ++i) Step();
        return result_;
    }

    std::string result_;

    std::shared_ptr<ScriptedSession> session_ = std::make_shared<ScriptedSession>();
};

TEST_F(EthTest, ATransactionWaitsForTheWalletThenForItsAnswer) {
    session_->bound = {kFrom};
    // ready is still false, so all ten frames pass without an answer.
    EXPECT_EQ(Send(kFrom), "unset") << "the wallet is not ready for the user yet";
    session_->ready = true;
    Step(2);
    session_->answer.TrySetResult("0xhash");
    Step(2);
    EXPECT_EQ(result_, "0xhash");
    ASSERT_EQ(session_->log.size(), 3u);
    EXPECT_EQ(session_->log[0], "uri wc:session@2");
    EXPECT_EQ(session_->log[1], "open");
    // Cuts off the method name before the first space and compares parsed JSON, so key order and
    // spacing do not matter.
    const auto sent = nlohmann::json::parse(session_->log[2].substr(session_->log[2].find(' ') + 1));
    EXPECT_EQ(sent, nlohmann::json::parse(
                        R"([{"chainId":56,"data":"0xabcdef","from":")" + std::string(kFrom) +
                        R"(","gas":"21000","to":"0x00000000000000000000000000000000000000aa"}])"));

    session_->log.clear();
    // The old task already holds "0xhash", so a fresh one is needed to carry the failure. The
    // session stays connected and ready from the first send, which lets this one finish inside
    // Send.
    session_->answer = {};
    session_->answer.TrySetException(std::make_exception_ptr(std::runtime_error("rejected by the user")));
    EXPECT_EQ(Send(kFrom), "") << "a refused send ends, with nothing";
}

TEST_F(EthTest, AnotherAccountIsRefusedWithoutAskingTheWallet) {
    session_->accounts = {"0x2C7536E3605D9C16A7A3D7B1898E529396A65C23"};  // The same letters in capitals.
    // The sender is compared exactly, so a difference in letter case alone counts as another
    // account. The log shows the URI callback still ran, but neither "open" nor a request
    // followed.
    EXPECT_EQ(Send(kFrom), "");
    EXPECT_EQ(session_->log, std::vector<std::string>{"uri wc:session@2"});
    EXPECT_TRUE(UI::WindowManager::instance().GetUIView<UI::MsgBox>());

    session_->log.clear();
    // Null callbacks throw straight from the call; the frames stepped afterwards would reveal a
    // flow that had started anyway.
    EXPECT_THROW(ETH::SignTransactionAsync("0x", "0x1", kFrom, "21000", nullptr, nullptr),
                 ArgumentNullException);
    Step(3);
    EXPECT_TRUE(session_->log.empty()) << "nothing started";
}

TEST_F(EthTest, RequestsNameTheirAccountAndCloseSessionsAsAsked) {
    auto& actions = WalletConnectActions::instance();
    EXPECT_EQ(&WalletConnectActions::instance(), &actions);
    EXPECT_TRUE(actions.PersonalSign("hello", 0).IsFaulted()) << "no account 0";
    session_->accounts = {kFrom};
    // The returned task is dropped and never settles. The check works without a Step because the
    // request is logged during the call itself.
    actions.PersonalSign("hello", 0);
    EXPECT_EQ(session_->log.back(), std::string(R"(personal_sign ["hello",")") + kFrom + "\"]");
    actions.WalletSwitchEthChain({.chainId = "0x38"});
    EXPECT_EQ(session_->log.back(), R"(wallet_switchEthereumChain [{"chainId":"0x38"}])");
    // decimals, blockExplorerUrls and iconUrls are left out here, yet the request carries 18 and
    // two empty arrays.
    actions.WalletAddEthChain({.chainId = "0x38",
                               .chainName = "Smart Chain",
                               .nativeCurrency = {.name = "BNB", .symbol = "BNB"},
                               .rpcUrls = {"https://rpc.example/"}});
    EXPECT_EQ(
        session_->log.back(),
        R"(wallet_addEthereumChain [{"blockExplorerUrls":[],"chainId":"0x38","chainName":"Smart Chain",)"
        R"("iconUrls":[],"nativeCurrency":{"decimals":18,"name":"BNB","symbol":"BNB"},)"
        R"("rpcUrls":["https://rpc.example/"]}])");

    actions.SignTypedData(Mail{"hi"}, {.name = "Glimmock", .version = "1", .chainId = 56}, 0);
    // A reference into the log: it holds only until the log next grows or is cleared.
    const std::string& signing = session_->log.back();
    ASSERT_TRUE(signing.starts_with("eth_signTypedData_v4 ")) << signing;
    const auto params = nlohmann::json::parse(signing.substr(signing.find(' ') + 1));
    // The account comes first here, whereas personal_sign puts the message first.
    EXPECT_EQ(params[0], kFrom);
    // The second parameter is a JSON string inside the JSON array, hence the second parse.
    const auto typed = nlohmann::json::parse(params[1].get<std::string>());
    EXPECT_EQ(typed["primaryType"], "Mail");
    EXPECT_EQ(typed["message"], nlohmann::json({{"contents", "hi"}}));
    EXPECT_EQ(typed["domain"]["chainId"], 56);
    EXPECT_EQ(typed["types"]["Mail"], Mail::Types()["Mail"]) << "the wallet learns what it hashes";
    // Four fields are declared although this call sets only name, version and chainId.
    EXPECT_EQ(typed["types"]["EIP712Domain"].size(), 4u);

    session_->log.clear();
    actions.CloseSession(false);
    Step(3);
    EXPECT_EQ(session_->log, std::vector<std::string>{"disconnect"});
    session_->log.clear();
    session_->reconnects = true;
    session_->connecting = true;
    actions.CloseSession(true);
    Step(3);
    EXPECT_EQ(session_->log, std::vector<std::string>{"disconnect"}) << "the client reconnects by itself";
    session_->log.clear();
    session_->reconnects = false;
    // connecting is still true from the case above, so only reconnects differs, and that alone
    // decides whether "connect" follows "disconnect".
    actions.CloseSession(true);
    Step(3);
    EXPECT_EQ(session_->log, (std::vector<std::string>{"disconnect", "connect"}));

    // actions stays usable, since the singleton is separate from the session; with none set, a
    // request gives a faulted task instead of throwing.
    WalletConnectActions::SetSession(nullptr);
    EXPECT_TRUE(actions.SendTransaction({}).IsFaulted()) << "the desktop has no wallet app";
}

TEST(Eth, AccountsComeFromTheMasterKeyOfTheSeed) {
    const auto words = ETH::CreateMnemonic();
    ASSERT_EQ(words.size(), 12u);
    const std::string phrase =
        "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";
    const auto [key, address] = ETH::CreateAccount(phrase);
    EXPECT_EQ(ETH::CreateAccount(phrase), std::make_pair(key, address));
    // The account uses the master key itself, with no child derivation. Adding a derivation path
    // would give every existing phrase a different address.
    const auto master = MasterKeyFromSeed(MnemonicToSeed(phrase));
    EXPECT_EQ(key, master.key.Hex());
    EXPECT_EQ(address, AddressOf(master.key));
    // Lower case matters because the send flow compares addresses exactly.
    EXPECT_EQ(address.find_first_of("ABCDEF"), std::string::npos) << "lower case";
    EXPECT_THROW(ETH::CreateAccount("abandon abandon"), MnemonicError);

    // The key is given as hex without a 0x prefix. Comparing with a fixed signature works only
    // while signing is deterministic; the result is 65 bytes, so 130 hex digits after 0x.
    const auto signature =
        ETH::Personal("4c0883a69102937d6231471b5dbb6204fe5129617082792ae468d01a3f362318", "Some data");
    EXPECT_EQ(signature.Result(),
              "0xb91467e570a6466aa9e9876cbcd013baba02900b8979d43fe208a4a4f339f5fd6007e74cd82e037b800186422fc2"
              "da167c74"
              "7ef045e5d18a5f5d4300f8e1a0291c");
    // A bad key is reported through the task, unlike the bad phrase above, which throws.
    EXPECT_TRUE(ETH::Personal("not a key", "x").IsFaulted());
}

}  // namespace
}  // namespace Tavrin::Wallet
