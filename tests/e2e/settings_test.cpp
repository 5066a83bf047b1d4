/*
 * Works the settings menu by its own buttons: sound, quality, gift codes, notices, the share page
 * and leaving the account. Every test launches to the hall itself, so it can change the launch
 * options first. Outcomes are read from labels, toasts and the client's state in self, and where
 * something must last, a second launch shows what was stored. The notice tests put up a
 * NoticeBoard before the hall looks for notices, and turn on two values in self: the highest
 * notice id seen and whether the sign-in is claimed.
 */
#include "engine/scene/quality.h"
#include "engine/ui/widget.h"
#include "game/data/tables/text_tables.h"
#include "game/flow/server_hooks.h"
#include "game/lobby/hall/hall_panel.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/gui_root.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/notice_board.h"

namespace test {
namespace {

using game::ScriptText;
using game::self;

class Settings : public GameTest {
protected:
    void Open(const std::string& menu_button) {
        // Works from the hall and from a menu already open, so a test can go from one page to the
        // next.
        if (!game().IsShown("SetPanel")) game().Click(InHall(hall_button::kSettings));
        game().Click(InSettingsMenu(menu_button));
    }
    void Redeem(const std::string& code) {
        game().Type("SetPanel/code_panel/code_input", code);
        game().Click("SetPanel/code_panel/get_btn");
        // The answer must be in before the caller reads the toast.
        game().WaitGone("MaskPanel");
    }
    int ShownVolume(const std::string& row) { return std::stoi(game().Text(kRows + row + "/value_Label")); }

    const std::string kRows = "SetPanel/mus_panel/sound_set/";
};

TEST_F(Settings, VolumesAndQualitySurviveARestart) {
    LaunchToHall();
    Open("mus_btn");
    game().StepSeconds(0.5f);
    // Opposite drags of 100 pixels should land near 25 and 75, equally far from the middle. The
    // two values differ, so sliders that were mixed up would show; the exact figures are kept for
    // the check after the restart.
    game().Drag(kRows + "mus_volum/slider", {-100, 0});
    game().Drag(kRows + "eff_volum/slider", {100, 0});
    const int music = ShownVolume("mus_volum");
    const int effects = ShownVolume("eff_volum");
    EXPECT_NEAR(music, 25, 5);
    EXPECT_NEAR(effects, 75, 5);
    game().Click("SetPanel/mus_panel/close_btn");

    Open("quality_btn");
    game().Click("SetPanel/quality_panel/high");
    game().Click("SetPanel/quality_panel/close_btn");
    Open("quality_btn");
    EXPECT_TRUE(game().IsShown("SetPanel/quality_panel/low/tip")) << "a choice counts only once confirmed";
    for (const char* button : {"mid", "high_eff", "quality_ok_btn"})
        game().Click(std::string("SetPanel/quality_panel/") + button);
    EXPECT_FALSE(game().IsShown("SetPanel"));
    EXPECT_EQ(engine::Quality::level(), 1);

    Quit();
    // What a new process would start with.
    engine::Quality::SetLevel(engine::Quality::kBest);
    // These statics outlive Quit within the test's process. Neither they nor the best level match
    // the choice made above, so level 1 can come back only from what was saved.
    self::quality = self::eff_quality = 0;
    LaunchToHall();
    EXPECT_EQ(engine::Quality::level(), 1);
    Open("mus_btn");
    EXPECT_EQ(ShownVolume("mus_volum"), music);
    EXPECT_EQ(ShownVolume("eff_volum"), effects);
    game().Click("SetPanel/mus_panel/close_btn");
    Open("quality_btn");
    EXPECT_TRUE(game().IsShown("SetPanel/quality_panel/mid/tip"));
    EXPECT_TRUE(game().IsShown("SetPanel/quality_panel/high_eff/tip"));
}

TEST_F(Settings, AGiftCodePaysOnce) {
    LaunchToHall();
    Open("code_btn");
    const std::pair<std::string, const char*> kBadCodes[] = {{"", "SetPanel_003"},
                                                             {"雪球 %s [ff0000]", "Server_unknown_code"},
                                                             {std::string(500, 'x'), "Server_unknown_code"}};
    for (const auto& [code, toast] : kBadCodes) {
        Redeem(code);
        EXPECT_EQ(Toast(), ScriptText(toast)) << code;
    }

    Redeem("SNOWDAY");
    EXPECT_EQ(Toast(), ScriptText("SetPanel_004"));
    // Closes the reward, so that the check after the second try can tell whether another one
    // opened.
    game().Click("GainPanel/bg");
    Redeem("SNOWDAY");
    EXPECT_EQ(Toast(), ScriptText("Server_used_code"));
    EXPECT_FALSE(game().IsShown("GainPanel"));
    // The whole balance after both tries: a second payment of the same code would double it to
    // 1000 gold and 100 jewels.
    EXPECT_EQ(self::player->gold(), 500);
    EXPECT_EQ(self::player->jewel(), 50);

    LaunchToHall();
    EXPECT_EQ(self::player->gold(), 500);
    EXPECT_EQ(self::player->jewel(), 50);
}

TEST_F(Settings, WithoutANoticeTheMenuStays) {
    LaunchToHall();
    using List = std::vector<self::TextMap>;
    const std::string missing_page = game().application().server().url() + "missing";
    // Four ways to have nothing to show: no notice, one with only an id, one whose id is not a
    // number, and one whose page does not exist.
    for (const List& notices : {List{}, List{{{"id", "1"}}}, List{{{"id", "1"}}, {{"id", "x"}}},
                                List{{{"id", "1"}}, {{"id", "2"}, {"url", missing_page}}}}) {
        self::gonggao = notices;
        // Every round expects the same text, so a toast left from the round before would pass for
        // a new one.
        game::GUIRoot::HideGUI("MessagePanel", true);
        Open("gonggao_btn");
        game().WaitGone("MaskPanel");
        EXPECT_EQ(Toast(), ScriptText("SetPanel_002"));
        EXPECT_TRUE(game().IsShown("SetPanel/main_panel"));
        EXPECT_FALSE(Overlap("MessagePanel/Anchor_top/baseboard", "SetPanel/main_panel/ribbon"));
    }
}

TEST_F(Settings, TheHallPromptsWithANoticeUntilItIsRead) {
    LaunchToHall();
    self::player->set_sign_finish(1);
    const NoticeBoard board("Fresh snow");
    game::HallPanel::Instance->ShowGongGao();
    game().Wait("SetPanel/gonggao_panel/detail_panel");
    EXPECT_EQ(game().Text("SetPanel/gonggao_panel/detail_panel/m_view/desc"), "Fresh snow");
    // Showing the notice raises this id to the notice's own, which keeps the rebuilt hall below
    // from prompting again.
    EXPECT_EQ(self::max_gonggao_id, NoticeBoard::kId);
    game().Click("SetPanel/gonggao_panel/detail_panel/hide_btn");
    EXPECT_FALSE(game().IsShown("SetPanel"));

    game::GUIRoot::HideGUI("HallPanel", true);
    game::GUIRoot::ShowGUI("HallPanel", {});
    game::HallPanel::Instance->ShowGongGao();
    EXPECT_FALSE(game().IsShown("SetPanel"));
}

TEST_F(Settings, TheHallsSignInButtonShowsAnUnreadNoticeFirst) {
    LaunchToHall();
    // With the sign-in unclaimed, closing the notice must lead on to the sign-in panel.
    self::player->set_sign_finish(0);
    const NoticeBoard board("Fresh snow");
    game().Click(InHall(hall_button::kSignIn));
    game().Wait("SetPanel/gonggao_panel/detail_panel");
    game().Click("SetPanel/gonggao_panel/detail_panel/hide_btn");
    game().Wait("SignPanel/main_panel");
    game::GUIRoot::HideGUI("SignPanel", true);

    // Read, and claimed: the days still show, and the notice does not come back.
    self::player->set_sign_finish(1);
    game().Click(InHall(hall_button::kSignIn));
    game().Wait("SignPanel/main_panel");
    EXPECT_FALSE(game::GUIRoot::HasGUI("SetPanel"));
}

TEST_F(Settings, ANoticeThatOutlivesThePanelOnlyLiftsTheMask) {
    LaunchToHall();
    const NoticeBoard board("Fresh snow");
    game::HallPanel::Instance->ShowGongGao();
    // Shows that the notice is still being fetched, so hiding the panel next really happens in
    // mid-request.
    ASSERT_TRUE(game().IsShown("MaskPanel"));
    game::GUIRoot::HideGUI("SetPanel", true);
    game().WaitGone("MaskPanel");
    // A notice that was never shown must not count as read.
    EXPECT_LT(self::max_gonggao_id, NoticeBoard::kId);
}

// The offer to rejoin a battle takes the notice away: the achievements that it held back come again.
TEST_F(Settings, ANoticeClosedByARejoinOfferHoldsNoAchievementBack) {
    LaunchToHall();
    constexpr int kLevel5 = 801;
    const auto at_level_5 = [](kez::player_t& player) { player.set_level(5); };
    // The client's copy is raised along with the server's record, so both hold the level that the
    // achievement is for.
    game().application().server().EditPlayer(self::player->guid(), at_level_5);
    at_level_5(*self::player);
    // Matches the level set above, so the jump to 5 does not pass for a level just gained.
    self::old_level = 5;
    self::player->set_sign_finish(1);
    const NoticeBoard board("Fresh snow");
    game::HallPanel::Instance->ShowGongGao();
    game().Wait("SetPanel/gonggao_panel/detail_panel");

    protocol::game::smsg_has_battle battle;
    battle.set_code("running");
    // Hands the hook an encoded message directly, so no battle has to be running on the server.
    game::ServerHooks::offer_rejoin(game::s_net_message{.buffer = game::Encode(battle)});
    game().Step();
    ASSERT_FALSE(game().IsShown("SetPanel"));
    game::ServerHooks::offer_rejoin(std::nullopt);
    game().Click("SelectPanel/single_panel/single");
    game().Step(2);
    game().Click("SelectPanel/single_panel/single");

    // The notice went without its own close button. If the hold had stayed behind, this
    // achievement would never appear and the wait would fail.
    game::AchieveAnimation::AddHallAchieve(kLevel5, false);
    game().Wait("AchieveAnimation/Bottom/normal_res/content");
}

TEST_F(Settings, TheAccountButtonLeavesTheGame) {
    LaunchToHall();
    Open("acc_btn");
    // Both singletons must be cleared, as other code reaches the game and the hall through them.
    EXPECT_FALSE(game::AppFacade::_instance);
    EXPECT_FALSE(game::HallPanel::Instance);
}

// The share page that the menu opens, in Chinese at 4:3: its chooser dims the page and answers its buttons.
TEST_F(Settings, TheSharePagesChooserDimsThePageAndAnswers) {
    // The options must be set before the launch that uses them.
    options_.language = 0;
    options_.width = 1440;
    options_.height = 1080;
    LaunchToHall();
    Open("share_btn");
    game().Click("SharePanel/main_panel/share_btn");
    EXPECT_TRUE(game().IsShown("SharePanel/chooser_bg"));
    for (const std::string button : {"wx_btn", "wxm_btn"}) {
        // Both buttons answer with the same text, so the first one's toast must go before the
        // second is pressed.
        game::GUIRoot::HideGUI("MessagePanel", true);
        game().Click("SharePanel/share_panel/share_view/" + button);
        EXPECT_EQ(Toast(), ScriptText("SharePanel_006")) << button;
    }
    game().Click("SharePanel/share_panel/hide_btn");
    EXPECT_TRUE(game().IsShown("SharePanel/main_panel"));
    EXPECT_FALSE(game().IsShown("SharePanel/chooser_bg"));
}

}  // namespace
}  // namespace test
