/*
 * Signs in to a running game under good and bad conditions and checks where each attempt ends.
 * Launch first loads a good description; a test then changes something, such as the server, a URL,
 * a host or a credential, and starts the attempt through PressStart or LoginPanel. Where a peer
 * must misbehave, a Parrot takes the server's place. RunTicks lets time limits expire, while
 * RunUntil waits for sockets with hardly any game time passing, so the two are not
 * interchangeable.
 */
#include "engine/io/tcp.h"
#include "game/data/self.h"
#include "game/flow/game_tcp.h"
#include "game/flow/login_panel.h"
#include "game/net/network_manager.h"
#include "game/net/prompts.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"
#include "game/shell/app_facade.h"
#include "game/shell/platform_config.h"
#include "tests/game/flow/online/online_test.h"

namespace game {
namespace {

using namespace engine::io;
using enum GameState;
using testing::HasSubstr;
using testing::Not;

/// Accepts every connection and says `answer`, whatever it was asked.
class Parrot {
public:
    explicit Parrot(std::string answer = {}) : answer_(std::move(answer)) {}

    static std::string Page(const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    int port() const { return listener_.port(); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port()) + "/"; }

private:
    std::string answer_;
    EventLoop loop_;
    std::vector<std::unique_ptr<TcpStream>> streams_;
    // Declared last and so destroyed first, because its callback uses the answer and the streams
    // above.
    TcpListener listener_{loop_, {"127.0.0.1"}, [this](auto stream) {
                              stream->Start({});
                              stream->Send(answer_);
                              // Owning the stream keeps the connection open after the callback.
                              // With an empty answer, this makes a peer that accepts and then
                              // stays silent.
                              streams_.push_back(std::move(stream));
                          }};
};

using SignInTest = OnlineTest;

TEST_F(SignInTest, ATokenLeadsToAFilledStoreAndToTheSamePlayerNextTime) {
    Launch("secret-token");
    PressStart();

    ASSERT_EQ(State::cur_state, ss_hall);
    const std::string guid = self::guid;
    EXPECT_EQ(std::to_string(self::player->guid()), guid);
    ASSERT_NE(self::get_role(self::player->role_on()), nullptr);
    EXPECT_EQ(self::out_attr.size(), 101u);
    EXPECT_TRUE(Shows("MessagePanel", "LoginPanel_011"));
    EXPECT_TRUE(IsShown("AchieveAnimation"));
    EXPECT_FALSE(NetworkManager::Instance().Isconnect(kGateLink));
    EXPECT_EQ(device_.credentials().Get("UserToke"), "secret-token");
    // 11 ticks of 1.01 s make 11.11 s, which is past the attempt's limit: the silent gate test
    // below finds it between 9.09 s and 10.1 s.
    RunTicks(11);
    EXPECT_FALSE(IsShown("SelectPanel")) << "the attempt's timer should have ended with it";

    for (const std::string token : {"secret-token", "another"}) {
        Leave();
        Launch(token);
        PressStart();
        EXPECT_EQ(State::cur_state, ss_hall);
        EXPECT_EQ(self::guid == guid, token == "secret-token");
    }
    EXPECT_THAT(log_.text(), Not(HasSubstr("secret-token")));
}

TEST_F(SignInTest, AnAccountSignsInWithItsPasswordOnly) {
    // A copy, so it outlives the server and brings the next one up on the same ports. With the
    // tutorial on, the new account ends in ss_newplayerguide instead of ss_hall.
    auto settings = server_->settings();
    settings.tutorial = true;
    server_.reset();
    server_.emplace(settings);
    Launch();
    AppFacade::IsToke = false;

    std::string status;
    self::send_http(self::login_url + "reg", {{"username", "snowfox"}, {"password", "secret-word"}},
                    {kForever, [&](const HttpResponse& reply) { status = reply.body; }});
    RunUntil([&] { return !status.empty(); });
    ASSERT_EQ(status, "0");

    device_.settings().SetString("username", "snowfox");
    // Both passwords begin with "secret-w", so the one log check at the end covers the two.
    device_.credentials().Set("password", "secret-wrong");
    PressStart();
    EXPECT_EQ(State::cur_state, ss_login);

    device_.credentials().Set("password", "secret-word");
    PressStart();
    EXPECT_EQ(State::cur_state, ss_newplayerguide);
    EXPECT_EQ(std::to_string(self::player->guid()), self::guid);
    EXPECT_THAT(log_.text(), Not(HasSubstr("secret-w")));
}

TEST_F(SignInTest, AnUnusableDescriptionLiftsTheMaskAndKeepsTheLastOne) {
    Launch();
    const int port = self::port;
    // An HTTP error, then bodies that are empty, not JSON, not an object, without a port, with a
    // port that is no number, and with a whitelist entry that is no string.
    for (const std::string& answer :
         {std::string("HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n"), Parrot::Page(""),
          Parrot::Page("<html>"), Parrot::Page("[]"), Parrot::Page(R"({"default": {"host": "h"}})"),
          Parrot::Page(R"({"default": {"port": "7x"}})"),
          Parrot::Page(R"({"default": {"port": 7, "whitelist": [{}]}})")}) {
        SCOPED_TRACE(answer);
        const Parrot site(answer);
        platform_config_common::m_common_url = site.url();
        start_view_shown_ = false;
        PressStart();
        ASSERT_TRUE(Shows("SelectPanel", "PlayerData_002"));
        PressDialogButton();
        EXPECT_TRUE(start_view_shown_);
        // The last answer does hold a valid port, 7, so an unchanged port shows that a bad
        // description is dropped as a whole.
        EXPECT_EQ(self::port, port);
    }
}

TEST_F(SignInTest, DuringMaintenanceOnlyTheWhitelistGetsIn) {
    Launch();
    // The port goes out as a string here: one made of digits is accepted, unlike the "7x" of the
    // test above.
    const Parrot site(Parrot::Page(R"({"default": {"host": "127.0.0.1", "port": ")" +
                                   std::to_string(self::port) +
                                   R"(", "wh": 1, "whtext": "Back soon", "whitelist": ["tester"]}})"));
    platform_config_common::m_common_url = site.url();
    PressStart();
    EXPECT_TRUE(Shows("SelectPanel", "Back soon"));
    EXPECT_FALSE(NetworkManager::Instance().Isconnect(kGateLink));

    device_.settings().SetString("username", "tester");
    PressStart();
    EXPECT_EQ(State::cur_state, ss_hall);
}

TEST_F(SignInTest, ASilentOrAbsentGateEndsTheAttempt) {
    Launch();
    std::optional<Parrot> gate(std::in_place);
    self::port = gate->port();
    // PressStart would not do here: it fetches the description again, which would undo the changed
    // port.
    prompts::ShowMask("");
    LoginPanel::Instance().Init();
    RunTicks(9);
    EXPECT_TRUE(IsShown("MaskPanel"));
    RunTicks(1);
    EXPECT_FALSE(IsShown("MaskPanel"));
    ASSERT_TRUE(Shows("SelectPanel", "LoginPanel_005"));
    EXPECT_FALSE(NetworkManager::Instance().Isconnect(kGateLink));
    PressDialogButton();

    // Now nothing listens on the port, and the connect fails by itself before the limit. The
    // eleven ticks then show that the attempt's timer does not replace the dialog with
    // LoginPanel_005.
    gate.reset();
    start_view_shown_ = false;
    LoginPanel::Instance().Init();
    RunUntil([] { return IsShown("SelectPanel"); });
    RunTicks(11);
    EXPECT_TRUE(Shows("SelectPanel", "ConnectTcp_001"));
    EXPECT_TRUE(start_view_shown_);
}

TEST_F(SignInTest, AnAddressThatDoesNotResolveFailsAtOnce) {
    Launch();
    self::host = "";
    LoginPanel::Instance().Init();
    // Hardly any game time passes here, so the dialog must come from the failed lookup and not
    // from a timer.
    RunUntil([] { return IsShown("SelectPanel"); });
    EXPECT_TRUE(Shows("SelectPanel", "ConnectTcp_001"));
    PressDialogButton();

    GameTcp::Connect("", self::port);
    RunUntil([] { return IsShown("SelectPanel"); });
    EXPECT_TRUE(Shows("SelectPanel", "GameTcp_004")) << "the offer to try again";
}

TEST_F(SignInTest, RetryingAFailedFirstConnectCompletesTheSignIn) {
    Launch();
    // The gate answers, but names an address on which nothing listens yet.
    auto settings = server_->settings();
    settings.public_host = "127.0.0.2";
    server_.reset();
    server_.emplace(settings);
    LoginPanel::Instance().Init();
    for (int failure = 0; failure < 2; ++failure) {
        // The second round retries while the address is still dead, which must bring the same
        // offer again.
        if (failure > 0) PressDialogButton();
        RunUntil([] { return IsShown("SelectPanel"); });
        RunTicks(11);
        ASSERT_TRUE(Shows("SelectPanel", "GameTcp_004"));
    }

    // The restarted server listens on the address it had named, with the same ports and data
    // folder, so the pending retry can get through.
    settings.address = settings.public_host;
    server_.reset();
    server_.emplace(settings);
    PressDialogButton();
    RunUntil([] { return !IsShown("MaskPanel"); });
    EXPECT_EQ(State::cur_state, ss_hall);
}

TEST_F(SignInTest, AnAccountPostThatFailsOrHangsLiftsTheMask) {
    Launch();
    // Fails the test when called: neither a failed post nor an unanswered one may reach the
    // callback.
    const self::HttpCallback never{kForever, [](const HttpResponse&) { FAIL(); }};
    self::send_http(server_->url() + "missing", {}, never);
    RunUntil([] { return !IsShown("MaskPanel"); });
    // Even past the time limit the message must stay the one for a failure, and not turn into
    // PlayerData_004, which stands for a missing reply.
    RunTicks(11);
    EXPECT_TRUE(Shows("MessagePanel", "PlayerData_005"));

    const Parrot silent;
    self::send_http(silent.url(), {}, never);
    RunTicks(10);
    EXPECT_FALSE(IsShown("MaskPanel"));
    EXPECT_TRUE(Shows("MessagePanel", "PlayerData_004"));
}

}  // namespace
}  // namespace game
