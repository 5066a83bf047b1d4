// The bag, the portraits and frames, and the cup tiers.

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/ui/markup.h"
#include "engine/ui/stacking.h"
#include "engine/ui/widget.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/data/tables/text_tables.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/profile/avatar_panel.h"
#include "game/lobby/profile/cup_panel.h"
#include "game/lobby/profile/item_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/gui_root.h"
#include "game/shell/server_clock.h"
#include "game/shell/time_util.h"
#include "localserver/server.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/tap.h"

namespace test {
namespace {

using namespace game;

// These strings are built when the program starts, in the order they are written, so kBag has to
// stay above kGrid and kOperate, and kAvatars above kEquip.
const std::string kBag = "ItemPanel";
const std::string kGrid = kBag + "/Anchor_right/pack_panel/item_view/content";
const std::string kOperate = kBag + "/Anchor_top_right/equip_panel/operate_btn";
const std::string kAvatars = "AvatarPanel";
const std::string kEquip = kAvatars + "/desc_panel/equip_btn";
const std::string kCups = "CupPanel/main_panel";
const std::string kBack = "BackPanel/Anchor_top_left/top_left_panel/back_btn";

// Each test starts from a player already in the hall; a test that needs other belongings changes
// the server's record and launches again.
class Looks : public GameTest {
protected:
    void SetUp() override { LaunchToHall(); }

    // The edit goes to the server's record and not to self::player, so the second launch is what
    // brings it to the client. The guid is read from self::player, which SetUp's own launch has to
    // have filled first.
    void Relaunch(const std::function<void(kez::player_t&)>& edit) {
        game().application().server().EditPlayer(self::player->guid(), edit);
        LaunchToHall();
    }
    // The kind is an index into fashion_on, and the list may be shorter than that: with a list of
    // two entries, Worn(3) answers 0 instead of reading past the end. 0 therefore stands for
    // nothing worn.
    int Worn(int kind) const {
        const auto& worn = self::player->fashion_on();
        return kind < worn.size() ? worn[kind] : 0;
    }
    /// Asks for `entry` with `button`, lets the wait time out and chooses `next` before the answer comes.
    /// `answered` tells when the held answer has been taken in, whatever it was booked for.
    void AskThenChoose(const std::string& entry, const std::string& button, const std::string& next,
                       const std::function<bool()>& answered) {
        // Replies are held only after `entry` has been clicked, so the choice itself goes through
        // as usual and just the answer to `button` is late.
        localserver::Server& server = game().application().server();
        game().Click(entry);
        server.HoldReplies(true);
        game().Click(button);
        // One second beyond the default wait is enough for the client to give up and put up its
        // message, which the next click closes.
        game().StepSeconds(GameTcp::kDefaultWaitSeconds + 1);
        game().Click("SelectPanel/single_panel/single");
        game().Click(next);
        server.HoldReplies(false);
        // `answered` must still be false at this point, or the wait ends before the held answer
        // has arrived. Callers compare with a value they noted before the request.
        game().WaitUntil("the held answer", answered);
        // A few more steps let the panel finish whatever the answer sets off, so the callers check
        // a settled state.
        game().Step(10);
    }
    // The panel is opened straight through GUIRoot, without the clicks that lead to it, and the
    // hall is hidden first.
    void OpenAvatars() {
        GUIRoot::HideGUI("HallPanel", true);
        GUIRoot::ShowGUI("AvatarPanel", {});
        game().Wait(kAvatars + "/desc_panel");
    }
};

// Each tab goes through wearing, taking off and wearing again, so every kind ends the loop worn
// and the last launch has something to find for all three.
TEST_F(Looks, EachKindOfFashionIsWornAndTakenOffAndStaysWorn) {
    Relaunch([](kez::player_t& player) {
        for (const int id : {101, 102, 201, 301}) player.add_fashion_id(id);
    });
    game().Click(InHall(hall_button::kItems));
    game().Wait(kGrid);
    // `kind` is the index that Worn reads. Two fashions of the first kind are owned, 101 and 102,
    // and the second is asked for, so wearing whichever comes first would not pass.
    const struct {
        const char* tab;
        int kind;
        int fashion;
    } kinds[] = {{"ball_btn", 1, 102}, {"effect_btn", 2, 201}, {"weapon_btn", 3, 301}};
    for (const auto& [tab, kind, fashion] : kinds) {
        game().Click(kBag + "/Anchor_left/left_panel/" + tab);
        game().Click(kGrid + "/effect_res/" + std::to_string(fashion));
        game().Click(kOperate);
        game().WaitGone("MaskPanel");
        EXPECT_EQ(Worn(kind), fashion) << tab;
        // ItemPanel_006 is the button's label while the chosen fashion is worn; an owned one that
        // is not worn shows ItemPanel_007.
        EXPECT_EQ(game().Text(kOperate + "/Label"), ScriptText("ItemPanel_006")) << tab;
        game().Click(kOperate);
        game().WaitGone("MaskPanel");
        EXPECT_EQ(Worn(kind), 0) << tab;
        // A double tap asks once, so the client does not take the wear back off while the server keeps it on.
        Tap(game().PixelOf(kOperate));
        Tap(game().PixelOf(kOperate));
        // One step lets the taps be dealt with before the wait for the mask begins.
        game().Step();
        game().WaitGone("MaskPanel");
        EXPECT_EQ(Worn(kind), fashion) << tab;
    }
    // Nothing is edited before this launch, so what is worn afterwards comes from what the server
    // kept, not from the client's memory.
    LaunchToHall();
    EXPECT_EQ(std::tuple(Worn(1), Worn(2), Worn(3)), std::tuple(102, 201, 301));
}

TEST_F(Looks, TheBagSellsAndUsesThroughTheQuantityDialogsAndListsWhatIsLeft) {
    constexpr int kFragment = 10001001;
    constexpr int kParcel = 30010001;
    Relaunch([](kez::player_t& player) {
        // Ids and counts are two parallel lists: the first count belongs to the first id, so each
        // id must be followed by its own count.
        player.add_item_id(kFragment);
        player.add_item_num(5);
        player.add_item_id(kParcel);
        player.add_item_num(2);
    });
    const std::string info = kBag + "/Anchor_top_right/infor_panel";
    game().Click(InHall(hall_button::kItems));
    game().Wait(kGrid);
    EXPECT_EQ(game().Text(info + "/item_name"), Config::get_t_item(kFragment)->name) << "the first is chosen";
    // The grid may also hold entries that are switched off, and only the visible ones are
    // measured.
    for (const Ref<Object>& entry : game().Find(kGrid)->children()) {
        if (entry->active()) {
            EXPECT_EQ(entry->local_scale(), Vec3(2)) << "the list shows its entries at twice";
        }
    }
    game().Click(kBag + "/Anchor_top_right/single_sell_panel/sell_btn");
    // The dialog starts at one, and ten more would be eleven while only five are held. The count
    // of 0 checked below shows that the quantity stops at the stack's size and the whole stack is
    // sold.
    game().Click("SellPanel/main_panel/add_ten_btn");
    game().Click("SellPanel/main_panel/ok_btn");
    game().WaitGone("MaskPanel");
    game().Wait("GainPanel/bg");
    game().Click("GainPanel/bg");
    EXPECT_EQ(self::get_item_num(kFragment), 0);
    EXPECT_EQ(game().Text(info + "/item_name"), Config::get_t_item(kParcel)->name)
        << "the sold stack has gone";

    game().Click(kBag + "/Anchor_top_right/double_sell_panel/use_btn");
    // The quantity is left as it opens, at one, so one of the two parcels is used and one stays.
    game().Click("UsePanel/main_panel/ok_btn");
    game().WaitGone("MaskPanel");
    game().Wait("GainPanel/bg");
    game().Click("GainPanel/bg");
    EXPECT_EQ(self::get_item_num(kParcel), 1);
    EXPECT_EQ(game().Text(info + "/item_amount"), ScriptText("ItemPanel_005") + " 1");
    // The parcel may hold fragments again.
    const auto held = std::pair(self::get_item_num(kFragment), self::get_item_num(kParcel));
    // A fresh launch reads the counts from the server again, which shows that the sale and the use
    // were kept there too.
    LaunchToHall();
    EXPECT_EQ(std::pair(self::get_item_num(kFragment), self::get_item_num(kParcel)), held);
}

// However soon after the reward pop-up closes, the first press on Back leaves the bag.
TEST_F(Looks, BackLeavesTheBagAtTheFirstPressAfterTheRewardPopUpCloses) {
    constexpr int kFragment = 10001001;
    const float waits[] = {0.0f, 0.5f, 1.0f, 1.5f};
    Relaunch([&](kez::player_t& player) {
        player.add_item_id(kFragment);
        // One fragment for each wait: four rounds sell one apiece, and the check after the loop
        // expects exactly 0.
        player.add_item_num(static_cast<int>(std::size(waits)));
    });
    for (const float wait : waits) {
        SCOPED_TRACE(fmt::format("pressed {} s after the pop-up closed", wait));
        game().Click(InHall(hall_button::kItems));
        game().Wait(kGrid);
        // The place of the button is noted while the bag lies open, before any dialog or pop-up
        // can cover it. The press later goes to this pixel, whatever is on top by then.
        const engine::Vec2 back = game().PixelOf(kBack);
        game().Click(kBag + "/Anchor_top_right/single_sell_panel/sell_btn");
        game().Click("SellPanel/main_panel/ok_btn");
        game().WaitGone("MaskPanel");
        PressAfterRewards(back, wait);
        EXPECT_FALSE(game().IsShown(kBag + "/Anchor_right/pack_panel"));
        // The next round starts with a click in the hall, so the hall has to be back first.
        game().Wait("HallPanel");
    }
    EXPECT_EQ(self::get_item_num(kFragment), 0) << "one sold each time";
}

// On a narrow screen the details stand beside the icon, under the grid: a long name keeps off the icon's
// frame and inside its card.
TEST_F(Looks, TheBagsDetailsKeepClearOfTheIconAtEveryAspect) {
    // The record is edited without a launch of its own, because the loop launches once for every
    // screen size.
    game().application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        player.add_fashion_id(101);  // the longest name of the snowballs
    });
    const std::string info = kBag + "/Anchor_top_right/infor_panel";
    // The three sizes are 16:9, 4:3 and 20:9: the usual shape, a narrow one and a wide one.
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {1600, 720}}) {
        // The size is an option of the launch, so it has to be set before LaunchToHall.
        options_.width = width;
        options_.height = height;
        LaunchToHall().WaitGone("MessagePanel");
        game().Click(InHall(hall_button::kItems));
        game().Click(kBag + "/Anchor_left/left_panel/ball_btn");
        for (const char* part : {"/item_name", "/item_amount"}) {
            // Two things are asked of each label: that it does not touch the icon, and that it
            // does not run out of the card behind it. A label could keep one rule by breaking the
            // other.
            EXPECT_FALSE(Overlap(info + part, info + "/item_icon")) << part << ", " << width;
            EXPECT_TRUE(Within(info + part, info + "/back")) << part << ", " << width;
        }
    }
}

// The ring round the chosen entry covers the corner where its count stands: the count is drawn in front.
TEST_F(Looks, TheChosenEntrysCountStandsInFrontOfItsRing) {
    Relaunch([](kez::player_t& player) {
        player.add_item_id(10001001);
        player.add_item_num(7);
    });
    game().Click(InHall(hall_button::kItems));
    game().Wait(kGrid);
    const Object* chosen = nullptr;
    for (const Ref<Object>& entry : game().Find(kGrid)->children()) {
        // The chosen entry is known by its visible ring, not by its name. If no ring is showing,
        // `chosen` stays null and the assertion below ends the test before it is used.
        if (entry->active() && entry->Child("select_icon").active()) chosen = entry.get();
    }
    ASSERT_TRUE(chosen);
    const Object& count = chosen->Child("num");
    ASSERT_TRUE(count.active());
    // The two areas must really overlap, otherwise the order of drawing would make no difference
    // and the rest of the test would prove nothing.
    EXPECT_FALSE(Area(count).Intersection(Area(chosen->Child("select_icon"))).empty());
    // Widgets come in the order they are drawn, back to front, so a later place in this list means
    // further in front.
    std::vector<const Object*> drawn;
    for (const auto& placed : engine::ui::Stacking::Current().Widgets())
        drawn.push_back(&placed.component->object());
    const auto ring = std::ranges::find(drawn, &chosen->Child("select_icon"));
    ASSERT_NE(ring, drawn.end());
    // The search begins at the ring, so it finds the count only if that is drawn later. With the
    // ring at place 10, a count at 12 is found, while one at 8 is not and the check fails.
    EXPECT_NE(std::ranges::find(ring, drawn.end(), &count), drawn.end())
        << "the count is drawn behind the ring";
}

// This relies on a new player owning nothing for the weapon tab, so no belongings are added here.
TEST_F(Looks, AnEmptyTabSaysSoAndSelectsNothing) {
    game().Click(InHall(hall_button::kItems));
    game().Wait(kGrid);
    game().Click(kBag + "/Anchor_left/left_panel/weapon_btn");
    EXPECT_TRUE(game().IsShown(kBag + "/Anchor_right/pack_panel/empty_tip"));
    EXPECT_FALSE(game().IsShown(kBag + "/Anchor_top_right/infor_panel"));
}

TEST_F(Looks, AnOwnedAvatarAndFrameAreWornAndTheRestRefused) {
    // The table is searched by 1002, but the row's own id is what the player's record holds and
    // what names the entry in the grid, so the id is read from the row.
    const int wren = Config::get_t_avatar_id(1002)->id;
    Relaunch([&](kez::player_t& player) {
        player.add_avatar(wren);
        player.add_toukuang(2);
    });
    OpenAvatars();
    EXPECT_EQ(game().Text(kEquip + "/Label"), ScriptText("AvatarPanel_001")) << "the worn avatar comes first";
    // The avatar of 1003 was not given to the player, so pressing the button ends in a toast and
    // what is worn stays as it was.
    game().Click(kAvatars + "/avatar_view/avatar_res_mask/" +
                 std::to_string(Config::get_t_avatar_id(1003)->id));
    game().Click(kEquip);
    EXPECT_EQ(Toast(), ScriptText("AvatarPanel_007"));
    game().Click(kAvatars + "/avatar_view/avatar_res_mask/" + std::to_string(wren));
    game().Click(kEquip);
    game().WaitGone("MaskPanel");
    EXPECT_EQ(self::player->avatar_on(), wren);
    EXPECT_EQ(game().Text(kEquip + "/Label"), ScriptText("AvatarPanel_001"));

    game().Click(kAvatars + "/left_panel/frame_btn");
    // Frames stand directly under avatar_view and are named by their id, while the avatars above
    // sit one level deeper, under avatar_res_mask.
    game().Click(kAvatars + "/avatar_view/2");
    game().Click(kEquip);
    game().WaitGone("MaskPanel");
    EXPECT_EQ(self::player->toukuang_on(), 2);
    // Both choices are read again after a new launch, so they must have reached the server and not
    // just the panel.
    LaunchToHall();
    EXPECT_EQ(std::pair(self::player->avatar_on(), self::player->toukuang_on()), std::pair(wren, 2));
}

// The time-out lets the player choose again before the answer comes, which is still that of what was asked.
TEST_F(Looks, AnAvatarWornAfterItsTimeOutIsTheOneAskedForNotTheNextChoice) {
    const int wren = Config::get_t_avatar_id(1002)->id;
    const int bruno = Config::get_t_avatar_id(1003)->id;
    Relaunch([&](kez::player_t& player) {
        player.add_avatar(wren);
        player.add_avatar(bruno);
    });
    OpenAvatars();
    const std::string grid = kAvatars + "/avatar_view/avatar_res_mask/";
    // The wait ends on any change from this value, right or wrong. Waiting for wren itself would
    // turn a wrong avatar into a time-out instead of a failed comparison.
    const int before = self::player->avatar_on();
    AskThenChoose(grid + std::to_string(wren), kEquip, grid + std::to_string(bruno),
                  [&] { return self::player->avatar_on() != before; });
    EXPECT_EQ(self::player->avatar_on(), wren);
    // The button speaks of the avatar chosen on the screen, bruno, and not of the one just worn,
    // wren. AvatarPanel_003 is its label for an owned avatar that is not worn.
    EXPECT_EQ(game().Text(kEquip + "/Label"), ScriptText("AvatarPanel_003")) << "the new choice is not worn";
    LaunchToHall();
    EXPECT_EQ(self::player->avatar_on(), wren);
}

TEST_F(Looks, AFashionWornAfterItsTimeOutIsTheOneAskedForNotTheNextChoice) {
    Relaunch([](kez::player_t& player) {
        // Both fashions are owned, so the server could grant either one, and only the request
        // decides which is worn.
        for (const int id : {101, 102}) player.add_fashion_id(id);
    });
    game().Click(InHall(hall_button::kItems));
    game().Wait(kGrid);
    game().Click(kBag + "/Anchor_left/left_panel/ball_btn");
    // Fashion 101 must not be worn yet, or the wait for a change in AskThenChoose would have
    // nothing to see.
    const int before = Worn(1);
    AskThenChoose(kGrid + "/effect_res/101", kOperate, kGrid + "/effect_res/102",
                  [&] { return Worn(1) != before; });
    EXPECT_EQ(Worn(1), 101);
    EXPECT_EQ(game().Text(kOperate + "/Label"), ScriptText("ItemPanel_007")) << "the new choice is not worn";
    LaunchToHall();
    EXPECT_EQ(Worn(1), 101);
}

TEST_F(Looks, TheAvatarGridStandsItsFirstEntryOneColumnLeft) {
    OpenAvatars();
    const std::vector<Ref<Object>> entries =
        GUIRoot::GetPanel("AvatarPanel")->Child("avatar_view").children();
    // The places below go up to index 5, so at least six entries are needed before any is read.
    ASSERT_GE(entries.size(), 6u);
    // Columns and rows are 110 apart. Entry 1 stands at x = -270 and entry 4 at -270 + 3 * 110 =
    // 60; entry 5 opens the second row at -270 again, 110 lower. Entry 0 alone stands at -270 -
    // 110 = -380, so the first row holds five and a later one starts below entry 1.
    const std::pair<size_t, Vec3> places[] = {
        {0, {-380, 130, 0}}, {1, {-270, 130, 0}}, {4, {60, 130, 0}}, {5, {-270, 20, 0}}};
    for (const auto& [index, place] : places) EXPECT_EQ(entries[index]->local_position(), place) << index;
}

// The portraits and frames are drawn larger than the grid's pitch of 110: at their full size neighbours would
// overlap, so the entries come smaller.
TEST_F(Looks, TheAvatarGridsNeighboursStandClearOfEachOther) {
    OpenAvatars();
    for (const char* tab : {"avatar_btn", "frame_btn"}) {
        game().Click(kAvatars + "/left_panel/" + tab);
        // The entries are read again after each click, as each tab shows its own.
        const std::vector<Ref<Object>> entries =
            GUIRoot::GetPanel("AvatarPanel")->Child("avatar_view").children();
        ASSERT_GE(entries.size(), 6u) << tab;
        // An entry with a child called "frame" is measured by that child; one without it is
        // measured as a whole.
        const auto drawn = [&](size_t index) {
            const Object& entry = *entries[index];
            return Area(entry.Find("frame") ? entry.Child("frame") : entry);
        };
        // Entries 1 and 2 are neighbours in a row and 1 and 5 in a column; 0 and 1 cover the entry
        // that stands outside the regular columns.
        for (const auto& [one, other] : {std::pair{1, 2}, {1, 5}, {0, 1}})
            EXPECT_TRUE(drawn(one).Intersection(drawn(other)).empty())
                << tab << ": " << one << " and " << other;
    }
}

TEST_F(Looks, ChangingTabsBringsAScrolledAvatarListBackToRest) {
    OpenAvatars();
    Object& view = GUIRoot::GetPanel("AvatarPanel")->Child("avatar_view");
    // The place and the clip offset are both noted before the scroll, since together they decide
    // which part of the list is seen. Bringing back just one of them would leave the view shifted.
    const Vec3 rest = view.local_position();
    const Vec2 offset = view.Get<ui::Panel>().clip_offset();
    view.Get<ScrollView>().MoveBy({0, 300});
    // Without a real movement the checks after the click would pass even if the tab reset nothing.
    ASSERT_NE(view.local_position(), rest);
    game().Click(kAvatars + "/left_panel/frame_btn");
    EXPECT_EQ(view.local_position(), rest);
    EXPECT_EQ(view.Get<ui::Panel>().clip_offset(), offset);
}

TEST_F(Looks, CupTiersPageBothWaysWithTheirRulesAndTheCountdown) {
    // Milliseconds: 24 * 60 * 60 * 1000. The server's clock and the countdown use the same unit.
    constexpr std::int64_t kDay = 86'400'000;
    constexpr int kSilverOne = 5;  // Tier 2, one star.
    Relaunch([&](kez::player_t& player) { player.set_cup(kSilverOne); });
    // Half a minute to spare, for the time that the opening takes.
    self::player->set_last_week_time(ServerClock::now() - 5 * kDay + kDay / 4 + 30'000);
    game().Click("TopPanel/Anchor_top_left/account_info/cup_btn");
    game().Wait(kCups);
    const auto cups = [] { return &GUIRoot::GetPanel("CupPanel")->Get<CupPanel>(); };
    EXPECT_EQ(cups()->cur_cup_id(), 2);
    EXPECT_TRUE(game().IsShown(kCups + "/cur_tip"));
    // The week began 4.75 days ago, less 30 seconds, so 7 - 4.75 = 2.25 days and the spare seconds
    // are left. The text is that of 2 days and 6 hours, in which the spare does not show.
    EXPECT_EQ(game().Text(kCups + "/time"), TimeUtil::count_time_day(2 * kDay + kDay / 4, 2));

    game().Click(kCups + "/right_arrow");
    // The second tap falls while the first slide is running. Were it taken, the panel would be at
    // tier 4 instead of 3.
    game().Click(kCups + "/right_arrow");
    EXPECT_EQ(cups()->cur_cup_id(), 3) << "a tap during the slide is ignored";
    EXPECT_FALSE(game().IsShown(kCups + "/cur_tip"));
    // The rule for losing a cup is written around the rule for winning one.
    const t_cup& third = *Config::get_t_cup_lv(3);
    // The text compared below has a rank for losing in it, so the tier must have one.
    ASSERT_GE(third.jb, 1);
    // The rule for winning is formatted first and then passed as the first argument of the rule
    // for losing.
    const std::string win = Config::Format(ScriptText("CupPanel_001"), {third.sb});
    EXPECT_EQ(game().Text(kCups + "/single"), Config::Format(ScriptText("CupPanel_002"), {win, third.jb}));
    // Parsing takes the markup out and leaves the symbols that are drawn. Each is cut down to one
    // char, which is enough for the plain English sentence compared here.
    const auto read = [](const std::string& text) {
        std::string letters;
        for (const engine::ui::Symbol& symbol : engine::ui::ParseMarkup(text))
            letters += static_cast<char>(symbol.code);
        return letters;
    };
    EXPECT_EQ(read(game().Text(kCups + "/single")),
              fmt::format("Finish in the top {} to win a cup; finish below {} and you lose one", third.sb,
                          third.jb));
    // Two choices make up the team's rule. With tsbnum 0 and tjb 3, CupPanel_004 is filled with
    // tsb alone and then set inside CupPanel_005 together with the 3; with tjb 0 the inner text
    // stands by itself.
    const auto team_rule = [](const t_cup& cup) {
        const std::string team = cup.tsbnum < 1
                                     ? Config::Format(ScriptText("CupPanel_004"), {cup.tsb})
                                     : Config::Format(ScriptText("CupPanel_003"), {cup.tsb, cup.tsbnum});
        return cup.tjb < 1 ? team : Config::Format(ScriptText("CupPanel_005"), {team, cup.tjb});
    };
    EXPECT_EQ(game().Text(kCups + "/team"), team_rule(third));
    // A tenth of a second beyond the slide, so that the next arrow is not ignored.
    game().StepSeconds(CupPanel::kSlideSeconds + 0.1f);
    game().Click(kCups + "/right_arrow");
    const t_cup& fourth = *Config::get_t_cup_lv(4);
    // This makes sure that the form with a losing rank is among the compared texts.
    ASSERT_GE(fourth.tjb, 1);
    EXPECT_EQ(game().Text(kCups + "/team"), team_rule(fourth));
    // From tier 4, three presses lead to 3, 2 and 1. The pause comes before each press because the
    // slide of the press before it is still running.
    for (int tier = 3; tier >= 1; --tier) {
        game().StepSeconds(CupPanel::kSlideSeconds + 0.1f);
        game().Click(kCups + "/left_arrow");
        EXPECT_EQ(cups()->cur_cup_id(), tier);
    }
    EXPECT_FALSE(game().IsShown(kCups + "/left_arrow")) << "the lowest tier";

    // Nine days ago is two days past the week's end, so the time left would come out as minus two
    // days; the text must be that of 0. Only the field changes here, so Refresh is called to draw
    // it anew.
    self::player->set_last_week_time(ServerClock::now() - 9 * kDay);
    cups()->Refresh();
    EXPECT_EQ(game().Text(kCups + "/time"), TimeUtil::count_time_day(0, 2))
        << "an overdue reset shows no time";
    game().Click(kCups + "/close_btn");
    game().WaitGone("CupPanel");
}

// The profile's screens read a click of their tabs and arrows by the widget's name; other names do nothing.
TEST_F(Looks, TheTabsAndArrowsAreTakenByTheirNames) {
    game().Click("TopPanel/Anchor_top_left/account_info/cup_btn");
    game().Wait(kCups);
    auto& cups = GUIRoot::GetPanel("CupPanel")->Get<CupPanel>();
    const int tier = cups.cur_cup_id();
    // Click is called directly with a widget that is neither an arrow nor the close button, and
    // the tier must stay.
    cups.Click(cups.Child("main_panel/cur_tip"));
    EXPECT_EQ(cups.cur_cup_id(), tier);
    cups.Click(cups.Child("main_panel/right_arrow"));
    EXPECT_EQ(cups.cur_cup_id(), tier + 1);
    cups.Click(cups.Child("main_panel/close_btn"));
    game().WaitGone("CupPanel");

    OpenAvatars();
    auto& avatars = GUIRoot::GetPanel("AvatarPanel")->Get<AvatarPanel>();
    // The equip button is not a tab either, so the panel stays with the avatars.
    avatars.Click(avatars.Child("desc_panel/equip_btn"));
    EXPECT_EQ(avatars.panel_state(), AvatarPanel::kAvatar);
    avatars.Click(avatars.Child("left_panel/frame_btn"));
    EXPECT_EQ(avatars.panel_state(), AvatarPanel::kFrame);
    EXPECT_EQ(game().Text(kAvatars + "/baseboard/Label"), ScriptText("AvatarPanel_006"));
    avatars.Click(avatars.Child("left_panel/avatar_btn"));
    EXPECT_EQ(avatars.panel_state(), AvatarPanel::kAvatar);
    GUIRoot::HideGUI("AvatarPanel", true);

    GUIRoot::ShowGUI("ItemPanel", {});
    game().Wait(kBag + "/Anchor_left/left_panel/effect_btn");
    auto& bag = GUIRoot::GetPanel("ItemPanel")->Get<ItemPanel>();
    // The unknown name comes right after the effects, so the page has to stay there. The items
    // come last, when another page is open, which makes returning to them a visible change.
    const std::pair<const char*, int> clicks[] = {{"effect_btn", ItemPanel::kEffects},
                                                  {"btn_res", ItemPanel::kEffects},
                                                  {"weapon_btn", ItemPanel::kWeapons},
                                                  {"item_btn", ItemPanel::kItems}};
    for (const auto& [button, page] : clicks) {
        bag.Click(bag.Child("Anchor_left/left_panel").Child(button));
        EXPECT_EQ(bag.cur_page(), page) << button;
    }
}

TEST_F(Looks, ABadgeSlidesInAndOutOfItsStandWithoutCrossingTheDialog) {
    game().Click("TopPanel/Anchor_top_left/account_info/cup_btn");
    game().Wait(kCups);
    game().Click(kCups + "/right_arrow");
    // The first slide has to be over, with some time to spare, before the strips beside the stand
    // are recorded.
    game().StepSeconds(CupPanel::kSlideSeconds + 0.5f);
    // Between the stand and the dialog's edge on the left, and the stand and the rules on the right.
    const engine::ui::Rect stand = Area(kCups + "/stand");
    // The dialog's left edge bounds the first strip, which reaches to the stand. The second starts
    // at the stand's right edge and is 48 wide.
    const engine::ui::Rect dialog = Area(kCups + "/box");
    const engine::ui::Rect beside[] = {{{dialog.min.x, stand.min.y}, {stand.min.x, stand.max.y}},
                                       {{stand.max.x, stand.min.y}, {stand.max.x + 48, stand.max.y}}};
    // These are the pixels of both strips with nothing moving, against which every frame of the
    // next slide is held.
    std::vector<std::vector<engine::Pixel>> at_rest;
    for (const engine::ui::Rect& side : beside) at_rest.push_back(Drawn(side));

    game().Click(kCups + "/right_arrow");
    // The strips are compared before each step, so the first look comes right after the press and
    // then one follows for each frame until the slide's time is up. A badge drawn outside its
    // stand would change the pixels of a strip.
    for (float slid = 0; slid < CupPanel::kSlideSeconds; slid += Driver::kFrame) {
        for (int side = 0; side < 2; ++side)
            EXPECT_TRUE(Drawn(beside[side]) == at_rest[side]) << (side ? "right" : "left") << " at " << slid;
        game().Step();
    }
}

}  // namespace
}  // namespace test
