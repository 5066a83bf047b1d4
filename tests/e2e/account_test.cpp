/*
 * Plays the account screens from start to hall: registering, signing in, changing a password, and
 * doing so while the server is down. The fixture turns on account mode and wraps each form in a
 * helper, all of which go through Submit. Submit returns once the waiting mask has gone, so a test
 * can read the toast or the fields right after it. ServerDownTest runs a server of its own, which
 * it can stop and bring back at the same address.
 */
#include <gmock/gmock.h>

#include "game/data/self.h"
#include "game/data/tables/text_tables.h"
#include "tests/driver/game_test.h"
#include "tests/support/free_port.h"
#include "tests/support/log_capture.h"

namespace test {
namespace {

using game::ScriptText;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

const std::string kMenu = "StartPanel/acc_panel";
const std::string kStart = "StartPanel/start_panel";
const std::string kSignIn = "StartPanel/Anchor_bottom/login_panel";
const std::string kRegistration = "StartPanel/Anchor_bottom/register_panel";
const std::string kChange = "StartPanel/Anchor_bottom/mod_panel";

class AccountTest : public GameTest {
protected:
    AccountTest() { options_.account = true; }

    using Fields = std::vector<std::pair<std::string, std::string>>;

    // Types only the fields listed and leaves the others as they are, so an empty list sends the
    // form with what it already holds.
    void Submit(const std::string& form, const Fields& fields, const std::string& button) {
        for (const auto& [input, text] : fields) game().Type(form + "/" + input, text);
        game().Click(form + "/" + button);
        game().WaitGone("MaskPanel");
    }
    void Register(const std::string& name, const std::string& password, const std::string& repeated) {
        Submit(kRegistration, {{"username", name}, {"password", password}, {"repassword", repeated}},
               "register_btn");
    }
    void SignIn(const std::string& name, const std::string& password) {
        Submit(kSignIn, {{"username", name}, {"password", password}}, "login_btn");
    }
    // Works from the start page as well as from the menu. IsShown looks once and does not wait, so
    // the mask has to be gone before it is asked.
    void OpenForm(const std::string& menu_button) {
        game().WaitGone("MaskPanel");
        if (game().IsShown(kStart)) game().Click(kStart + "/Anchor_top_right/set_btn");
        game().Wait(kMenu);
        game().Click(kMenu + "/" + menu_button);
    }
    void LaunchAndRegister(const std::string& name, const std::string& password) {
        Launch();
        OpenForm("acc_regist_btn");
        Register(name, password, password);
        game().Wait(kStart);
    }
    /// Presses the start button, and gives the guid of the player who gets in.
    std::string Play() {
        // Only for a start that succeeds, since it waits for the whole StartPanel to go. The guid
        // is read after that, when the player is in; the tests take "0" for nobody.
        game().Click(kStart + "/start_btn");
        game().WaitGone("StartPanel");
        return game::self::guid;
    }
    void DismissDialog() {
        game().Wait("SelectPanel");
        game().Click("SelectPanel/single_panel/single");
    }
};

TEST_F(AccountTest, ANewcomerRegistersAMadeUpAccountAndPlays) {
    Launch().Wait(kMenu);
    EXPECT_FALSE(game().IsShown(kMenu + "/Anchor/acc_close_btn")) << "there is nothing to go back to";
    OpenForm("acc_regist_btn");
    const std::string first = game().Text(kRegistration + "/username");
    game().Click(kRegistration + "/Anchor/quick_reg_btn");
    const std::string name = game().Text(kRegistration + "/username");
    EXPECT_THAT(name, MatchesRegex("RX[0-9a-z]{12}"));
    EXPECT_NE(name, first);

    // No fields are typed: the form is sent with what the quick button filled in.
    Submit(kRegistration, {}, "register_btn");
    game().Wait(kStart);
    EXPECT_EQ(game().Text(kStart + "/id"), ScriptText("StartPanel_001") + " " + name);

    game().Click(kStart + "/Anchor_top_right/set_btn");
    game().Click(kMenu + "/Anchor/acc_close_btn");
    EXPECT_NE(Play(), "0");
}

TEST_F(AccountTest, OnlyTheRightPasswordReachesTheSamePlayerAndNoneIsShownOrLogged) {
    // Both strings mix multi-byte characters with ones that URL encoding treats specially, so they
    // reach the same account only if they survive the trip unchanged.
    const std::string name = "雪人 & [co]=%";
    const std::string password = "s3cret+&é";
    LaunchAndRegister(name, password);
    const std::string guid = Play();

    Launch().Wait(kStart);
    // Listens from here to the end of the test, so it covers the refused sign-ins as well as the
    // one that succeeds.
    const LogCapture log;
    OpenForm("acc_login_btn");
    // Only the first row spells out its type, and the others convert to it. The rows are a wrong
    // password, an unknown name and an empty form, each with its own answer.
    for (const auto& [who, secret, answer] :
         {std::tuple<std::string, std::string, std::string>{name, "wrong", "StartPanel_007"},
          {"nobody", password, "StartPanel_006"},
          {"", "", "StartPanel_005"}}) {
        SignIn(who, secret);
        EXPECT_EQ(Toast(), ScriptText(answer));
        EXPECT_EQ(game().Text(kSignIn + "/username"), "");
    }
    // The refused names have not replaced the stored one, which is still that of the last sign-in
    // that worked.
    EXPECT_EQ(engine::io::Device::Current().settings().GetString("username"), name);

    game().Type(kSignIn + "/password", password);
    EXPECT_THAT(game().Text(kSignIn + "/password/Label"), Not(HasSubstr("s3cret")));
    SignIn(name, password);
    EXPECT_EQ(Play(), guid);
    EXPECT_THAT(log.text(), Not(HasSubstr("s3cret")));
}

TEST_F(AccountTest, AChangedPasswordCountsOnceThePlayerSignsInWithIt) {
    LaunchAndRegister("snowman", "old");
    OpenForm("acc_mod_btn");
    // Sends the change form with "new" as the new password and returns the toast on screen
    // afterwards, which may be an older one.
    const auto change = [&](const char* name, const char* old, const char* repeated) {
        Submit(kChange,
               {{"username", name}, {"oldpassword", old}, {"newpassword", "new"}, {"repassword", repeated}},
               "mod_btn");
        return Toast();
    };
    // The order matters. With both name and old password empty, the name is complained of first.
    // The accepted change comes last and shows no toast, so the text read then is still that of
    // the "mew" mismatch before it; the emptied name field is what tells the two apart.
    EXPECT_EQ(change("", "", "new"), ScriptText("StartPanel_009"));
    EXPECT_EQ(change("snowman", "", "new"), ScriptText("StartPanel_013"));
    EXPECT_EQ(change("snowman", "old", "mew"), ScriptText("StartPanel_015"));
    EXPECT_EQ(change("snowman", "old", "new"), ScriptText("StartPanel_015")) << "no toast of its own";
    EXPECT_EQ(game().Text(kChange + "/username"), "");

    game().Click(kChange + "/mod_close_btn");
    game().Click(kMenu + "/Anchor/acc_close_btn");
    // Play would wait here for a StartPanel that stays, because the start button signs in with the
    // stored password, which the change has made wrong.
    game().Click(kStart + "/start_btn");
    game().WaitGone("MaskPanel");
    EXPECT_EQ(Toast(), ScriptText("Server_wrong_password")) << "the old password is still the one kept";
    ASSERT_TRUE(game().IsShown(kStart));

    OpenForm("acc_login_btn");
    SignIn("snowman", "new");
    EXPECT_NE(Play(), "0");
}

TEST_F(AccountTest, BadRegistrationsAreExplainedAndLeaveTheFormUsable) {
    LaunchAndRegister("sixsix", "pw");
    OpenForm("acc_regist_btn");
    // Lengths count characters, not bytes: "sixsix" was accepted, "fives" is too short, and so are
    // five snow characters, though they take 15 bytes. Nineteen letters are too many. The last
    // name gets another answer than the length ones, so it is refused for a different reason.
    const struct {
        std::string name, password, repeated, answer;
    } cases[] = {
        {"", "pw", "pw", "StartPanel_009"},
        {"", "", "", "StartPanel_013"},
        {"fives", "pw", "pw", "StartPanel_010"},
        {std::string(19, 'x'), "pw", "pw", "StartPanel_011"},
        {"雪雪雪雪雪", "pw", "pw", "StartPanel_010"},
        {std::string(5000, 'x'), "pw", "pw", "StartPanel_011"},
        {"newcomer", "pw", "wp", "StartPanel_015"},
        {"sixsix", "other", "other", "StartPanel_018"},
        {"雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪", "pw", "pw", "StartPanel_017"},
    };
    // The form is opened once, before the loop, so each row also proves that the refusal before it
    // left the form working. The message cuts the name to 60 bytes because one row has 5000.
    for (const auto& each : cases) {
        Register(each.name, each.password, each.repeated);
        EXPECT_EQ(Toast(), ScriptText(each.answer)) << each.name.substr(0, 60);
    }
}

/// With a server apart from the program, which is down at first.
class ServerDownTest : public AccountTest {
protected:
    ServerDownTest() {
        // Ports of the system's own choosing would be free for anyone while the server is down: even the
        // game's connection could be given one as its own end, and so reach itself.
        server_.emplace(localserver::Settings{.data_dir = server_data_.path(),
                                              .http_port = FreePort(),
                                              .game_port = FreePort(),
                                              .battle_port = FreePort(),
                                              .tutorial = false});
        // The address and settings are copied while the server exists. A later emplace with these
        // settings brings it back on the same ports and with the same data, where the game expects
        // it.
        options_.server_url = server_->url();
        settings_ = server_->settings();
        server_.reset();
    }

    // Declared before the server, so the folder is still there when the server is destroyed.
    TempFolder server_data_;
    localserver::Settings settings_;
    std::optional<localserver::Server> server_;
};

TEST_F(ServerDownTest, AFailedAutomaticSignInOffersTheStartButton) {
    // Replaces the fixture's account mode, so the launch signs in by itself and fails.
    options_.account = false;
    Launch();
    DismissDialog();
    game().Type("StartPanel/token", "my-token");
    EXPECT_THAT(game().Text("StartPanel/token/Label"), Not(HasSubstr("my-token")));
    game().Click(kStart + "/start_btn");
    // The second failed attempt brings a dialog of its own, which has to go before the next click.
    DismissDialog();

    server_.emplace(settings_);
    Play();
    EXPECT_EQ(game::self::token, "my-token");
}

TEST_F(ServerDownTest, AnUnansweredFormKeepsItsText) {
    Launch();
    DismissDialog();
    server_.emplace(settings_);
    game().Click(kStart + "/start_btn");
    OpenForm("acc_regist_btn");
    Register("snowman", "pw", "pw");
    game().Wait(kStart);

    server_.reset();
    OpenForm("acc_login_btn");
    SignIn("snowman", "pw");
    EXPECT_EQ(Toast(), ScriptText("PlayerData_005"));
    server_.emplace(settings_);
    // Sends the form without typing. Had the text been dropped, the answer would be the empty
    // form's StartPanel_005.
    Submit(kSignIn, {}, "login_btn");
    EXPECT_EQ(Toast(), ScriptText("StartPanel_004"));
}

}  // namespace
}  // namespace test
