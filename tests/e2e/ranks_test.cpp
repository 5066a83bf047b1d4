/*
 * Checks the rank boards, the player profile that opens from them and the battle history kept
 * there, with the client running against a local server. Boards fill in two ways: the server
 * answers the client's own request, or a test pushes a message written as text to get exact rows.
 * A test that pushes waits for the real board first, since a real answer arriving later would
 * replace the pushed rows. `Ranks` opens the boards in its set-up, while the other fixtures leave
 * the launch to the test, which first chooses a language or prepares other players. The last test
 * needs no client and parses a board directly.
 */
#include <gmock/gmock.h>

#include "engine/ui/label.h"
#include "engine/ui/popup_list.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/data/tables/text_tables.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/social/notice_panel.h"
#include "game/lobby/social/rank_panel.h"
#include "game/lobby/social/zone_panel.h"
#include "game/net/proto/rank.pb.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/social.pb.h"
#include "game/shell/server_clock.h"
#include "localserver/server.h"
#include "localserver/services.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/server_push.h"
#include "tests/driver/social_scene.h"

namespace test {
namespace {

using namespace game;

// The profile, the avatar editor, the boards and the roles screen share this one button, so which
// screen takes the click is part of what the tests check.
constexpr const char* kBack = "BackPanel/Anchor_top_left/top_left_panel/back_btn";
// A prefix: the player's guid is appended, and it is the guid that picks the player's own row
// among rows of the same name.
constexpr const char* kOwnAvatarOnTheBoard =
    "RankPanel/right_anchor/rank_view/content/sc_item/tx/social_res/";

// Starts each test on the boards. The player's own line at the bottom is the sign that the panel
// is up; a test that needs a board's rows waits for that board itself.
class Ranks : public GameTest {
protected:
    void SetUp() override {
        LaunchToHall();
        game().Click(InHall(hall_button::kRanks));
        game().Wait("RankPanel/bottom_anchor/self_info");
    }
};

using BattleHistory = GameTest;

TEST_F(BattleHistory,
       TheScoreAndTheTokenPointsWonAndTheCellsBesideThemPrintAtTheirOwnSizeInEnglishAndChinese) {
    for (const int language : {Config::kEnglish, Config::kSimplifiedChinese}) {
        // Set before the launch, so the client is started anew for each language.
        options_.language = language;
        LaunchToHall();
        self::BattleHistory history;
        // Two rows with token points won and one without, so the score cell is checked both with
        // and without its second line.
        for (const int winlose : {12500, 25000, 0}) {
            auto& record = *history.emplace_back(std::make_shared<kez::battle_his_t>());
            record.set_type(1);
            record.set_rank(2);
            record.set_winlose(winlose);
            record.set_score(12000);
            record.set_role_id(1001);
            // An hour ago; the clock counts in milliseconds.
            record.set_time(ServerClock::now() - 3'600'000);
        }
        GUIRoot::ShowGUI("ZonePanel", {self::player, history, 2});
        game().Click("ZonePanel/left_panel/history_btn");
        int rows = 0;
        for (const Ref<Object>& row :
             game().Find("ZonePanel/history_panel/record_view/content")->children()) {
            // Inactive children are not rows on screen. The count kept here also stops the test
            // from passing on an empty list, where no label would be compared at all.
            if (!row->active()) continue;
            ++rows;
            // The cells beside it gave it room without shrinking their own text.
            for (const char* cell : {"score", "mode", "kill", "death", "time"}) {
                const auto& label = row->Get<Label>(cell);
                // A label that had to shrink to fit its box would print smaller than the size it
                // was given.
                EXPECT_EQ(label.printed_font_size(), label.font_size()) << label.text() << ", " << language;
            }
        }
        EXPECT_EQ(rows, 3) << language;
    }
}

TEST_F(BattleHistory, TheTokenPointsWonFollowTheScoreOnALineOfTheirOwn) {
    LaunchToHall();
    self::BattleHistory history;
    auto& record = *history.emplace_back(std::make_shared<kez::battle_his_t>());
    record.set_type(2);
    record.set_rank(4);
    record.set_winlose(25000);
    record.set_score(12000);
    record.set_role_id(1001);
    record.set_time(ServerClock::now());
    GUIRoot::ShowGUI("ZonePanel", {self::player, history});
    game().Click("ZonePanel/left_panel/history_btn");
    const Ref<Object> row = game().Find("ZonePanel/history_panel/record_view/content")->children().front();
    // 25000 is shown in units of ten thousand, so it reads 2.5, followed by the name of resource
    // 10. The line break keeps it off the score's own line.
    EXPECT_EQ(row->Get<Label>("score").text(), "12000\n2.5" + Config::get_t_resource(10)->name);
}

TEST_F(BattleHistory, AnAchievementAndTheTagsOpenOverTheProfileAndCloseAgain) {
    LaunchToHall();
    GUIRoot::ShowGUI("ZonePanel", {self::player, self::BattleHistory{}});
    ZonePanel& zone = *ZonePanel::Instance;
    EXPECT_FALSE(game().IsShown("ZonePanel/achieve_detail"));
    EXPECT_FALSE(game().IsShown("ZonePanel/tag_detail"));

    const auto& [id, achievement] = *Config::t_achievements.begin();
    // `SelectAchieve` finds the achievement by the name of the widget it is given. A renamed clone
    // stands in for a real item and leaves the panel's own label as it was.
    Object& item = game().Find("ZonePanel/achieve_panel/Label")->Clone();
    item.SetName(std::to_string(id));
    zone.SelectAchieve(item);
    // Destroyed before the checks, so the detail shown cannot depend on the clicked widget.
    item.Destroy();
    EXPECT_EQ(game().Text("ZonePanel/achieve_detail/main_panel/name"), achievement.name);
    EXPECT_EQ(game().Text("ZonePanel/achieve_detail/main_panel/desc"), achievement.desc);
    game().Click("ZonePanel/achieve_detail/bg");
    EXPECT_FALSE(game().IsShown("ZonePanel/achieve_detail"));

    zone.TagDetail();
    EXPECT_TRUE(game().IsShown("ZonePanel/tag_detail"));
    game().Click("ZonePanel/tag_detail/tag_close");
    EXPECT_FALSE(game().IsShown("ZonePanel/tag_detail"));
}

using BoardHelp = GameTest;

// Each board's help opens over the title, left of its button, and stays clear of the leader's row below, in
// English and Chinese: at the help's width a text of four lines reached down over that row.
TEST_F(BoardHelp, StandsOverTheTitleClearOfTheFirstRowInBothLanguages) {
    // Both the button and the parent of its text, so one path serves for the click and for the
    // bubble's area.
    const std::string help = "RankPanel/right_anchor/rank_title_area/help";
    for (const int language : {Config::kEnglish, Config::kSimplifiedChinese}) {
        options_.language = language;
        LaunchToHall();
        game().Click(InHall(hall_button::kRanks));
        game().Wait("RankPanel/right_anchor/rank_view/content/sc_item");
        for (const char* board : {"jb_btn", "hs_btn", "js_btn", "lp_btn"}) {
            game().Click(std::string("RankPanel/left_anchor/left_panel/") + board);
            // Changing the tab asks for another board, so the first row is awaited again before it
            // is measured.
            game().Wait("RankPanel/right_anchor/rank_view/content/sc_item");
            game().Click(help);
            ASSERT_TRUE(game().IsShown(help + "/help_lb")) << board;
            const engine::ui::Rect bubble = Area(help + "/help_lb/back");
            const engine::ui::Rect first_row = Area("RankPanel/right_anchor/rank_view/content/sc_item/bg");
            // Heights grow upwards: the bubble's lower edge has to be at or above the row's upper
            // edge.
            EXPECT_GE(bubble.min.y, first_row.max.y) << game().Text(help + "/help_lb") << ", " << language;
            // The same button closes the help again, so the next board starts with it closed and
            // the next click opens it.
            game().Click(help);
            EXPECT_FALSE(game().IsShown(help + "/help_lb")) << board;
        }
    }
}

TEST_F(Ranks, OwnProfileOpensFromTheBoardAndBackReturnsToTheSameBoard) {
    game().Click("RankPanel/left_anchor/left_panel/js_btn");
    // `Board` gives null until that board has come. Opening the profile before then would not show
    // that Back returns to the kills board.
    game().WaitUntil("the kills board", [] {
        return GUIRoot::GetPanel("RankPanel")->Get<RankPanel>().Board(RankPanel::kKills, "world");
    });
    game().Click(kOwnAvatarOnTheBoard + std::to_string(self::player->guid()));
    game().Wait("ZonePanel/home_panel/self_panel");
    // The boards are hidden here, not closed. That keeps the chosen tab for the return, while the
    // profile is closed for good on the way back.
    EXPECT_FALSE(game().IsShown("RankPanel"));
    // The mode tells the profile where it was opened from, and so where its Back leads: to the
    // boards rather than to the hall.
    EXPECT_EQ(ZonePanel::Instance->open_mode(), ZonePanel::kFromRanks);

    game().Click(kBack);
    game().Wait("RankPanel");
    EXPECT_FALSE(GUIRoot::HasGUI("ZonePanel"));
    EXPECT_EQ(GUIRoot::GetPanel("RankPanel")->Get<RankPanel>().GetRankCode(), RankPanel::kKills);
    game().Click(kBack);
    game().Wait("HallPanel");
    EXPECT_FALSE(GUIRoot::HasGUI("RankPanel"));
}

// The boards wait hidden under the profile, and so under the avatar editor that it leads to. Were they to
// take the editor's back button as their own, the hall would open beneath the returning profile, and the
// screen opened from that hall would lose its back bar to the profile's own back.
TEST_F(Ranks, TheAvatarEditorGoesBackThroughTheProfileToTheBoards) {
    game().Click(kOwnAvatarOnTheBoard + std::to_string(self::player->guid()));
    game().Click("ZonePanel/home_panel/self_panel/alter_avatar_btn");
    game().Wait("AvatarPanel/desc_panel");
    game().Click(kBack);
    game().Wait("ZonePanel/home_panel/self_panel");
    // Asks whether the hall exists, not whether it is shown, because a hall opened beneath the
    // profile would be covered and easy to miss.
    EXPECT_FALSE(GUIRoot::HasGUI("HallPanel"));
    EXPECT_EQ(ZonePanel::Instance->open_mode(), ZonePanel::kFromRanks);

    game().Click(kBack);
    game().Wait("RankPanel/bottom_anchor/self_info");
    game().Click(kBack);
    game().Wait("HallPanel");
    // Back in the hall, the whole chain has to be closed, the back bar included; a leftover bar
    // would answer for the next screen.
    for (const char* left : {"RankPanel", "ZonePanel", "AvatarPanel", "BackPanel"})
        EXPECT_FALSE(GUIRoot::HasGUI(left)) << left;

    // A screen opened from the hall afterwards shows whether its Back works. The first click leads
    // from the role to the list and has to leave the bar standing, the second leads to the hall.
    game().Click(InHall(hall_button::kRoles));
    game().Click("RolePanel/Anchor_right/pack_panel/role_view/content/role_res/role_icon/1001");
    game().Click(kBack);
    EXPECT_TRUE(game().IsShown(kBack)) << "the roles screen is back at its list, under its bar";
    game().Click(kBack);
    game().Wait("HallPanel");
    EXPECT_FALSE(GUIRoot::HasGUI("RolePanel"));
}

TEST_F(Ranks, SignatureAndDetailsReachTheStoreOnlyWithTheReply) {
    game().Click(kOwnAvatarOnTheBoard + std::to_string(self::player->guid()));
    const std::string signature = "ZonePanel/home_panel/self_panel/signature";
    // Turned down with a notice, the same one that a name with an exclamation mark gets in the
    // rename test.
    game().Type(signature, "hi!");
    game().TapKey(engine::Key::kReturn);
    EXPECT_EQ(Toast(), ScriptText("ZonePanel_017"));
    game().Type(signature, "snow at dawn");
    game().TapKey(engine::Key::kReturn);
    // The store changes when the server's reply comes, so the new text is awaited and not read
    // straight after the key.
    game().WaitUntil("the stored signature", [] { return self::player->infomation() == "snow at dawn"; });

    game().Click("ZonePanel/home_panel/self_panel/alter_data_btn");
    game().Click("ZonePanel/data_panel/sex_inf/girl");
    game().Click("ZonePanel/data_panel/country_show/cells/5");
    // Choosing a cell changes the form only. The stored region has to stay as it was until the
    // change is confirmed and answered.
    EXPECT_NE(self::player->region_id(), 5);
    game().Click("ZonePanel/data_panel/confirm_btn");
    game().WaitGone("ZonePanel/data_panel");
    // The "girl" button stands for sex 1, and the cell named 5 for region 5.
    EXPECT_EQ(std::pair(self::player->sex(), self::player->region_id()), std::pair(1, 5));
}

TEST_F(Ranks, RegionsStandFiveToARowAndTheMenusOfferAPlacesParts) {
    game().Click(kOwnAvatarOnTheBoard + std::to_string(self::player->guid()));
    game().Click("ZonePanel/home_panel/self_panel/alter_data_btn");
    const Object& cells = *game().Find("ZonePanel/data_panel/country_show/cells");
    int i = 0;
    for (const Ref<Object>& item : cells.children()) {
        if (!item->active()) continue;
        const int column = i % 5, line = i / 5;
        EXPECT_EQ(cells.local_position() + item->local_position(),
                  Vec3(-250 + 125 * static_cast<float>(column), -50 * static_cast<float>(line), 0))
            << i;
        EXPECT_LE(item->Get<engine::ui::Widget>().size().y, 50) << "rows 50 apart stay apart";
        ++i;
    }
    // One entry of the region table is not offered, and at most 30 cells are filled.
    EXPECT_EQ(i, std::min(30, static_cast<int>(Config::t_regions.size()) - 1));

    ZonePanel& zone = *ZonePanel::Instance;
    const std::string& country = Config::t_province.begin()->first;
    game().Find("ZonePanel/data_panel/country_menu")->Get<engine::ui::PopupList>().SetValue(country);
    // Called by the test after setting the value, as the step that refills the provinces. Each
    // menu depends on the one before it: country, then province, then city.
    zone.OnCountryChange();
    const auto& provinces = game().Find("ZonePanel/data_panel/province_menu")->Get<engine::ui::PopupList>();
    EXPECT_EQ(provinces.items(), Config::get_t_province(country));
    // Has to stop the test here, because `front()` on an empty list is undefined.
    ASSERT_FALSE(provinces.items().empty());
    // A new country selects its first province, so the menu does not keep one that belongs to
    // another country.
    EXPECT_EQ(provinces.value(), provinces.items().front());
    zone.OnProvinceChange();
    EXPECT_EQ(game().Find("ZonePanel/data_panel/city_menu")->Get<engine::ui::PopupList>().items(),
              Config::get_t_city(provinces.value()));
}

TEST_F(Ranks, TheFirstRenameIsFreeAndTheNextSendsThePlayerToBuyACard) {
    game().Click(kOwnAvatarOnTheBoard + std::to_string(self::player->guid()));
    const std::string dialog = "ZonePanel/name_panel/";
    game().Click("ZonePanel/home_panel/self_panel/alter_name_btn");
    EXPECT_EQ(game().Text(dialog + "use_tip"), ScriptText("ZonePanel_010"));
    // Turned down before anything is stored: the dialog stays open, and the next name is typed
    // into the same field.
    game().Type(dialog + "name", "no way!");
    game().Click(dialog + "confirm_btn");
    EXPECT_EQ(Toast(), ScriptText("ZonePanel_017"));
    // Letters outside ASCII, an underscore and a digit are all accepted.
    game().Type(dialog + "name", "雪球_7");
    game().Click(dialog + "confirm_btn");
    game().WaitGone("ZonePanel/name_panel");
    // The count of renames goes up together with the name. It is what makes the next rename cost a
    // card.
    EXPECT_EQ(std::pair(self::player->name(), self::player->change_name_num()),
              std::pair(std::string("雪球_7"), 1));
    EXPECT_EQ(Toast(), ScriptText("ZonePanel_013"));
    EXPECT_EQ(game().Text("ZonePanel/home_panel/data_panel/name"), "雪球_7");

    game().Click("ZonePanel/home_panel/self_panel/alter_name_btn");
    game().Type(dialog + "name", "Again");
    game().Click(dialog + "confirm_btn");
    game().Wait("BuyPanel");
    // The purchase is offered instead of the rename, so the name from the first one has to stand.
    EXPECT_EQ(self::player->name(), "雪球_7");
}

TEST_F(Ranks, PagesOfTwentyOneFollowAsTheListIsDraggedToItsEnd) {
    constexpr int kPlayers = 50;
    // Counted from 1. The place lies beyond the first page of 21, so the player's own line has to
    // find it in the whole board and not among the rows drawn.
    constexpr int kOwnPlace = 31;
    std::string board = "rank { ";
    for (int i = 0; i < kPlayers; ++i) {
        // Place 31 is index 30. The others get guids from 5000 on, and the values fall by one from
        // row to row, so the order is beyond doubt.
        const uint64_t guid = i == kOwnPlace - 1 ? self::player->guid() : 5000 + i;
        board += fmt::format(
            "player_guid: {} name: 'P{}' sex: 0 level: 1 avatar: 0 toukuang: 0 region_id: 0 "
            "name_color: 0 value: {} ",
            guid, i, 1000 - i);
    }
    const RankPanel& panel = GUIRoot::GetPanel("RankPanel")->Get<RankPanel>();
    // The server's own answer has to be in before the push, or it could arrive later and replace
    // these 50 rows.
    game().WaitUntil("the real board", [&] { return panel.Board(RankPanel::kCup, "world") != nullptr; });
    Push<protocol::game::smsg_rank>(opclient_t::SMSG_RANK, board + "}");
    const std::string rows = "RankPanel/right_anchor/rank_view/content";
    EXPECT_EQ(game().Find(rows)->child_count(), RankPanel::kPage);
    EXPECT_EQ(game().Text("RankPanel/bottom_anchor/self_info/rank/lb"), std::to_string(kOwnPlace));
    // The index of the last row loaded, not a count: 21 rows give 20.
    EXPECT_EQ(panel.loading(), 20);

    // Whatever row lies in the middle of the view takes the drag.
    const engine::Vec2 middle = game().PixelOf(rows + "/sc_item/bg");
    // Presses, moves in ten equal steps and lets go, then gives the list half a second to settle.
    // The press point is worked out once, before the list has moved.
    const auto drag = [&](float pixels) {
        using Phase = engine::PointerEvent::Phase;
        game().Point(Phase::kDown, middle);
        for (int step = 1; step <= 10; ++step)
            game().Point(Phase::kMove, middle + engine::Vec2(0, pixels * step / 10));
        game().Point(Phase::kUp, middle + engine::Vec2(0, pixels));
        game().StepSeconds(0.5f);
    };
    // Each step of a drag past the end asks for the next page: 21 more, then the last 8.
    drag(8000);
    // All 50 rows are there: 21 + 21 + 8, with the last at index 49.
    EXPECT_EQ(panel.loading(), 49);
    // Only the first page lies under the content object. The other 29 rows hang beside it on the
    // view, hence one child for the content and 29 for them.
    EXPECT_EQ(game().Find("RankPanel/right_anchor/rank_view")->child_count(), 1 + 29);
    drag(8000);
    // A drag past the end with nothing left to load must neither raise the index nor add rows.
    EXPECT_EQ(panel.loading(), 49);
    EXPECT_EQ(game().Text("RankPanel/right_anchor/rank_view/sc_item/rank/lb"), "22");

    game().Click("RankPanel/left_anchor/left_panel/hs_btn");
    game().WaitUntil("the score board", [&] { return panel.Board(RankPanel::kScore, "world") != nullptr; });
    // These rows are not under the content object, so clearing that alone would leave them
    // standing over the new board.
    EXPECT_FALSE(game().Find("RankPanel/right_anchor/rank_view/sc_item")) << "paged rows go with their board";
}

TEST_F(Ranks, FriendBoardsPutTheHighestFirstAndHoldThePlayer) {
    RankPanel& panel = GUIRoot::GetPanel("RankPanel")->Get<RankPanel>();
    game().WaitUntil("the real board", [&] { return panel.Board(RankPanel::kCup, "world") != nullptr; });
    // Set on the client before the friend boards are asked for, because the player's own row is
    // added to the friends' rows there.
    self::player->set_cup(2);
    game().Click("RankPanel/left_anchor/friend");
    game().WaitUntil("the friend boards", [&] { return panel.Board(RankPanel::kCup, "friend") != nullptr; });
    std::string friends;
    for (const auto& [guid, cup] : {std::pair(71, 5), std::pair(72, 1), std::pair(73, 3)})
        friends += fmt::format("socials {{ player_guid: 9 target_guid: {} name: 'F{}' cup: {} stype: 2 }} ",
                               guid, guid, cup);
    // Replaces the friends' list after the real one has come. The doubled braces in the text above
    // are how `fmt` writes single ones.
    Push<protocol::game::smsg_social_look>(opclient_t::SMSG_SOCAIL_LOOK, friends);

    std::vector<uint64_t> order;
    for (const auto& entry : *panel.Board(RankPanel::kCup, "friend"))
        order.push_back(entry->record.player_guid());
    // The friends hold 5, 3 and 1 cups and the player 2, which puts him third, between 73 and 72.
    // The medal checked next is the one for that place.
    EXPECT_THAT(order, testing::ElementsAre(71, 73, self::player->guid(), 72));
    EXPECT_EQ(game().Find("RankPanel/bottom_anchor/self_info/rank/icon")->Get<Sprite>().sprite_name(),
              "mc_three");
    EXPECT_FALSE(game().IsShown("RankPanel/bottom_anchor/self_info/gold")) << "no gift for oneself";
}

/// The area and the tab whose markers are shown, as "world/jb_btn".
std::string Highlighted(Driver& game) {
    // Every lit marker is added, not just the first one found. A tab left lit beside the right one
    // would give "world/jb_btn/hs_btn" and fail the comparison.
    std::string shown;
    for (const char* area : {"world", "friend"}) {
        if (game.IsShown(std::string("RankPanel/left_anchor/") + area + "/bg")) shown += area;
    }
    for (const char* tab : {"jb_btn", "hs_btn", "js_btn", "lp_btn"}) {
        if (game.IsShown(std::string("RankPanel/left_anchor/left_panel/") + tab + "/selected"))
            shown += std::string("/") + tab;
    }
    return shown;
}

TEST_F(Ranks, ATabOrAreaWhoseBoardIsRefusedOrUnansweredHandsItsHighlightBackToTheBoardShown) {
    const RankPanel& panel = GUIRoot::GetPanel("RankPanel")->Get<RankPanel>();
    game().WaitUntil("the cup board", [&] { return panel.Board(RankPanel::kCup, "world") != nullptr; });
    localserver::Server& server = game().application().server();
    // The reads of the whole store that the player is allowed for now are spent, as by another client of his.
    const auto spend_reads = [&] {
        // Runs on the server, so the guid is captured by value and the client's player is not
        // touched from there.
        server.Run([guid = self::player->guid()](localserver::Services& services) {
            // Takes reads until one is refused; the loop needs no body, and afterwards the
            // client's own next read is refused too.
            while (services.whole_store_reads.Take(guid, "elsewhere", services.now())) {
            }
        });
    };
    const std::string title = "RankPanel/right_anchor/rank_title_area/f4_lb";

    spend_reads();
    game().Click("RankPanel/left_anchor/left_panel/hs_btn");
    game().WaitGone("MaskPanel");
    EXPECT_EQ(Toast(), ScriptText("Server_asking_too_often"));
    // The click moved the highlight at once, and the refusal has to move it back. Marker, rank
    // code and title are checked separately, as they could come apart.
    EXPECT_EQ(Highlighted(game()), "world/jb_btn");
    EXPECT_EQ(panel.GetRankCode(), RankPanel::kCup);
    EXPECT_EQ(game().Text(title), ScriptText("RankPanel_001"));

    game().StepSeconds(2);  // A read allowed again.
    // The second way to fail: no answer at all. The dialog clicked below is the client's time-out
    // notice.
    server.HoldReplies(true);
    game().Click("RankPanel/left_anchor/left_panel/js_btn");
    game().StepSeconds(GameTcp::kDefaultWaitSeconds + 1);
    game().Click("SelectPanel/single_panel/single");
    EXPECT_EQ(Highlighted(game()), "world/jb_btn");
    // The kills board now arrives long after its tab was given up. It is stored, but must not be
    // drawn over the cup board that the player is looking at.
    server.HoldReplies(false);
    game().WaitUntil("the late kills board",
                     [&] { return panel.Board(RankPanel::kKills, "world") != nullptr; });
    EXPECT_EQ(Highlighted(game()), "world/jb_btn") << "the late board waits for its tab";
    EXPECT_EQ(game().Text(title), ScriptText("RankPanel_001"));

    // The friend boards are drawn here, and each tab asks for them again; the world's score board is not
    // there yet.
    game().Click("RankPanel/left_anchor/friend");
    game().WaitUntil("the friend boards", [&] { return panel.Board(RankPanel::kCup, "friend") != nullptr; });
    game().Click("RankPanel/left_anchor/left_panel/hs_btn");
    // Waits for the title and not for the stored board, because the title shows that the new tab
    // has been drawn.
    game().WaitUntil("the friends' score board",
                     [&] { return game().Text(title) == ScriptText("RankPanel_003"); });
    spend_reads();
    // The world's score board was refused at the start, so this click needs a read and is refused
    // again. Area and tab both have to return to the friends' score board.
    game().Click("RankPanel/left_anchor/world");
    game().WaitGone("MaskPanel");
    EXPECT_EQ(Toast(), ScriptText("Server_asking_too_often"));
    EXPECT_EQ(Highlighted(game()), "friend/hs_btn");
    EXPECT_EQ(panel.GetAreaCode(), "friend");
    EXPECT_EQ(game().Text(title), ScriptText("RankPanel_003"));
}

// Launches nothing by itself: the tests add players and friendships on the server first, so that
// the boards already hold them when opened.
class RankRows : public GameTest {
protected:
    /// From the hall, once the world board has come.
    const RankPanel& OpenBoards() {
        // The reference returned points into the open panel. It stays good while the boards are
        // merely hidden under a profile, but not once they are closed.
        game().Click(InHall(hall_button::kRanks));
        const RankPanel& panel = GUIRoot::GetPanel("RankPanel")->Get<RankPanel>();
        game().WaitUntil("the world board", [&] { return panel.Board(RankPanel::kCup, "world") != nullptr; });
        return panel;
    }
};

/// Another player's rows reach the server: a request from the world board, a gift and a profile from the
/// friend board.
TEST_F(RankRows, AnotherPlayersRowAsksGivesAndOpensTheirProfile) {
    LaunchToHall().WaitGone("MessagePanel");
    SocialScene scene(game().application().server());
    const uint64_t me = self::player->guid();
    const uint64_t juniper = scene.AddPlayer("Juniper");
    const uint64_t mallow = scene.AddPlayer("Mallow");
    // The friendship is made on the server after the client signed in, so the client's own list of
    // friends has to be filled by hand as well.
    scene.Befriend(me, juniper);
    self::friend_guids = {juniper};  // As the summary at sign-in would have told.
    const RankPanel& panel = OpenBoards();

    const std::string rows = "RankPanel/right_anchor/rank_view/content/sc_item/";
    game().Click(rows + "add_friend");  // Only a stranger's row asks: here Mallow's.
    game().WaitGone("MaskPanel");
    EXPECT_EQ(Toast(), ScriptText("RankPanel_011"));
    // Read from the server, since the notice alone would not show whom the request was for.
    EXPECT_TRUE(scene.HasRequest(me, mallow));

    game().Click("RankPanel/left_anchor/friend");
    game().WaitUntil("the friend boards", [&] { return panel.Board(RankPanel::kCup, "friend") != nullptr; });
    // The gift button carries the friend's guid as its name, so the path names the person and not
    // a place on the board.
    game().Click(rows + std::to_string(juniper));
    game().WaitGone("MaskPanel");
    EXPECT_EQ(Toast(), ScriptText("RankPanel_010"));
    // The button goes once the gift is booked, so the same friend cannot be given another from
    // this row.
    EXPECT_FALSE(game().IsShown(rows + std::to_string(juniper)));
    EXPECT_THAT(self::player->social_golds(), testing::ElementsAre(juniper));

    game().Click(rows + "tx/social_res/" + std::to_string(juniper));
    game().Wait("ZonePanel/home_panel/other_panel");
    // Another player's profile has its own panel; the one with the buttons for changing data
    // belongs to the player's own.
    EXPECT_FALSE(game().IsShown("ZonePanel/home_panel/self_panel"));
    EXPECT_THAT(game().Text("ZonePanel/home_panel/data_panel/name"), testing::HasSubstr("Juniper"));
    game().Click(kBack);
    game().Wait("RankPanel");
    // Back has to return to the area that was left, here the friends, and not to the world board
    // that opens first.
    EXPECT_EQ(panel.GetAreaCode(), "friend");
    EXPECT_TRUE(game().IsShown(rows + "tx/social_res/" + std::to_string(juniper)));
}

TEST_F(RankRows, ARequestFromTheBoardLeavesAloneThePlayerWhoseRequestBoxWasClosedUnsent) {
    LaunchToHall().WaitGone("MessagePanel");
    SocialScene scene(game().application().server());
    const uint64_t bramble = scene.AddPlayer("Bramble");
    const uint64_t mallow = scene.AddPlayer("Mallow");
    // At the top of the cup board, above the robots.
    game().application().server().EditPlayer(mallow, [](kez::player_t& player) { player.set_cup(99); });
    scene.Block(self::player->guid(), bramble);
    self::black_guids = {bramble};
    // Opens the request box for Bramble, and the click on "no" closes it without sending. A target
    // remembered from it must not be used by the request made from the board.
    NoticePanel::Instance->InitAddPanel(bramble);
    game().Click("NoticePanel/verify_panel/no");

    OpenBoards();
    std::string ask;
    // Rows share their layout and do not show in their path whose they are, so the guid label
    // inside the request button is compared to find Mallow's.
    for (const Ref<Object>& row : game().Find("RankPanel/right_anchor/rank_view/content")->children()) {
        if (row->active() && row->Get<Label>("add_friend/guid").text() == std::to_string(mallow))
            ask = "RankPanel/right_anchor/rank_view/content/" + row->name() + "/add_friend";
    }
    // Without a matching row there is no path to click, so the test stops here.
    ASSERT_FALSE(ask.empty());
    game().Click(ask);
    game().WaitGone("MaskPanel");
    EXPECT_TRUE(scene.HasRequest(self::player->guid(), mallow));
    // The answer to Mallow's request has to be booked for Mallow. Booked for Bramble, it would
    // take him off the black list on the client.
    EXPECT_EQ(self::social_type(bramble), self::kBlackList) << "Bramble was never asked";
}

TEST_F(RankRows, AGiftIsBookedForItsFriendEvenIfTheBoardIsDrawnAnewBeforeTheAnswer) {
    LaunchToHall().WaitGone("MessagePanel");
    SocialScene scene(game().application().server());
    const uint64_t me = self::player->guid();
    const uint64_t juniper = scene.AddPlayer("Juniper");
    const uint64_t mallow = scene.AddPlayer("Mallow");
    scene.Befriend(me, juniper);
    scene.Befriend(me, mallow);
    self::friend_guids = {juniper, mallow};
    const RankPanel& panel = OpenBoards();
    game().Click("RankPanel/left_anchor/friend");
    game().WaitUntil("the friend boards", [&] { return panel.Board(RankPanel::kCup, "friend") != nullptr; });
    const auto friends = [&](int juniper_cup, int mallow_cup) {
        // The friends' list as text, with the cups left open, so the same two friends can be sent
        // again in the other order.
        return fmt::format(
            "socials {{ target_guid: {} name: 'Juniper' cup: {} stype: 2 }} "
            "socials {{ target_guid: {} name: 'Mallow' cup: {} stype: 2 }}",
            juniper, juniper_cup, mallow, mallow_cup);
    };
    // 9 cups against 8 puts Juniper in the first row; the second push swaps the two.
    Push<protocol::game::smsg_social_look>(opclient_t::SMSG_SOCAIL_LOOK, friends(9, 8));

    const std::string rows = "RankPanel/right_anchor/rank_view/content/sc_item/";
    // Held so that the redraw is certain to fall between the tap and the answer to it.
    game().application().server().HoldReplies(true);
    game().Click(rows + std::to_string(juniper));
    // The board is drawn anew before the answer, and the row that was tapped now shows Mallow.
    Push<protocol::game::smsg_social_look>(opclient_t::SMSG_SOCAIL_LOOK, friends(8, 9));
    game().application().server().HoldReplies(false);
    game().WaitGone("MaskPanel");
    EXPECT_THAT(self::player->social_golds(), testing::ElementsAre(juniper));
    // Booked by the friend and not by the row: Juniper's button is gone although her row has
    // moved, and Mallow can still be given a gift.
    EXPECT_FALSE(game().IsShown(rows + std::to_string(juniper)));
    EXPECT_TRUE(game().IsShown(rows + std::to_string(mallow)));
}

// A board arrives as parallel lists, one per column, and a row needs an entry from each of them.
// Reading on past the end of the shortest would go out of range.
TEST(RankBoards, AWorldBoardEndsWithItsShortestList) {
    kez::rank_t rank;
    for (const uint64_t guid : {7, 8, 9}) {
        rank.add_player_guid(guid);
        rank.add_name("P" + std::to_string(guid));
        rank.add_sex(0);
        rank.add_level(1);
        rank.add_avatar(0);
        rank.add_toukuang(0);
        rank.add_region_id(0);
        rank.add_name_color(0);
    }
    // Two values for three players, so the third player gets no row.
    rank.add_value(30);
    rank.add_value(20);
    const RankBoard board = RankPanel::ParseRank(rank);
    ASSERT_EQ(board.size(), 2u);
    // The lists are matched by index: the second guid, 8, goes with the second value, 20.
    EXPECT_EQ(std::pair(board[1]->record.player_guid(), board[1]->value), std::pair(uint64_t{8}, 20));
}

}  // namespace
}  // namespace test
