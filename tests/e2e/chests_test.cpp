/*
 * Plays the hall's reward screens against the embedded server: chests, the daily sign-in, the
 * share chest, the roulette and the collectibles. Most tests edit the player on the server, launch
 * again so that the client loads the edit, and then click through the panels. The server's clock
 * is a number the fixture holds, so unlock times are exact and move only when a test moves them.
 * Many tests end with another launch, which compares what the client had booked by itself with
 * what the server kept.
 */
#include <atomic>
#include <set>

#include <gmock/gmock.h>

#include "engine/scene/animator.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/sprite.h"
#include "game/data/rules/chest_clock.h"
#include "game/data/rules/chest_loot.h"
#include "game/data/rules/possessions.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/data/tables/text_tables.h"
#include "game/lobby/shop/chest_mode.h"
#include "game/lobby/shop/nft_reward_panel.h"
#include "game/net/link_names.h"
#include "game/net/message.h"
#include "game/net/proto/chest.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/token.pb.h"
#include "game/net/proto/token.pb.h"
#include "game/net/traffic_statistics.h"
#include "game/shell/gui_root.h"
#include "game/shell/lua_helper.h"
#include "game/shell/platform.h"
#include "game/shell/share_manager.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/server_push.h"

namespace test {
namespace {

using game::Config;
using game::GUIRoot;
using game::self;

constexpr const char* kChestsButton = "HallPanel/Anchor_top_right/top_right_panel/chest_btn";
const std::string kSignInButton = InHall(hall_button::kSignIn);
const std::string kSignInDot = kSignInButton + "/tip";
// Milliseconds since the epoch. It is 04:00 in UTC, so noon in a zone eight hours ahead.
constexpr std::uint64_t kSaturdayNoon = 1'704'513'600'000;
constexpr std::uint64_t kDayMs = 86'400'000;

class Chests : public GameTest {
protected:
    Chests() {
        // The lambda reads the member at each call, so a change to clock_ reaches a running
        // server, and it holds across relaunches too.
        options_.local_server.clock = [this] { return clock_.load(); };
    }
    // The first launch is needed to create the player and learn its guid. The edit changes the
    // server's record, not the client's copy, so a second launch loads it.
    void LaunchWith(const std::function<void(kez::player_t&)>& edit) {
        LaunchToHall();
        game().application().server().EditPlayer(self::player->guid(), edit);
        LaunchToHall();
    }
    // Slots count from 1 in the paths and in box_open_slot, but box_ids counts from 0: Slot(2)
    // shows box_ids(1).
    std::string Slot(int slot) {
        return "ChestShowPanel/main_panel/Scroll View/content/chest_res/" + std::to_string(slot);
    }
    /// Clicks through every card over chest model `model` and returns how many there were, counted by the
    /// cards that it says are left.
    int Reveal(int model) {
        // A card can take more than one click, so clicks are no measure. The set keeps each "cards
        // left" text once: if 3, 2 and 1 are seen over ten clicks, the result is 3. The 300 clicks
        // are only a limit against a reveal that never ends. GainPanel is left open, so callers
        // close it with Gains.
        const std::string left = fmt::format("ChestPanel/reward_view/content/chest_{}/num/Label", model);
        std::set<std::string> counts;
        for (int click = 0; click < 300 && !game().IsShown("GainPanel"); ++click) {
            if (game().IsShown(left) && !game().Text(left).empty()) counts.insert(game().Text(left));
            game().Click("ChestPanel/bg");
            game().StepSeconds(0.2f);
        }
        game().Wait("GainPanel/bg");
        return static_cast<int>(counts.size());
    }
    void Gains() {
        game().Wait("GainPanel/bg");
        game().Click("GainPanel/bg");
    }

    // Atomic because the server's clock callback reads it while the test may be changing it.
    std::atomic<std::uint64_t> clock_ = kSaturdayNoon;
};

TEST_F(Chests, AnUnlockRunsOnTheServersClockThroughARestartAndTooFewJewelsKeepTheDialog) {
    LaunchWith([](kez::player_t& player) {
        // Fills the first and third slots, so that one can be unlocking while the other is
        // refused. Two jewels are one fewer than the skip will cost.
        player.set_box_ids(0, 2);
        player.set_box_ids(2, 1);
        player.set_jewel(2);
    });
    game().Click(kChestsButton);
    game().Click(Slot(1));
    game().Click("ChestPanel/open_panel/lock_btn");
    game().WaitUntil("the unlock to start", [] { return self::player->box_open_slot() == 1; });
    const std::uint64_t end = self::player->box_open_time();
    EXPECT_EQ(self::player->box_open_slot(), 1);
    game().Click(Slot(3));
    EXPECT_TRUE(game().IsShown("ChestPanel/open_panel/inf_bg/lock_tip")) << "one unlock at a time";
    game().Click("ChestPanel/open_panel/close_btn");

    // Nine minutes and a moment before the end, the client is killed and comes back.
    clock_ += end - clock_ - 3 * game::rules::kSkipMsPerJewel - 1;
    // Quitting first means the hall below is built from the server's record alone, and the end
    // time has to match the one noted before.
    Quit();
    LaunchToHall();
    EXPECT_EQ(self::player->box_open_time(), end);
    game().Click(kChestsButton);
    game().Wait(Slot(1));
    // Accepts 00:08:50 to 00:09:00, which leaves room for the seconds the client counts off while
    // the hall and the list open.
    EXPECT_THAT(game().Text("ChestShowPanel/main_panel/Scroll View/content/chest_res/unlock_panel/time"),
                testing::MatchesRegex("00:0(8:5|9:00).*"));
    game().Click(Slot(1));
    game().Click("ChestPanel/open_panel/unlock_btn");
    game().Wait("SelectPanel");
    EXPECT_FALSE(game().IsShown("ChestPanel")) << "three jewels or more for nine minutes";
    game().Click("SelectPanel/double_panel/no");
    EXPECT_TRUE(game().IsShown("ChestPanel/open_panel/unlock_btn")) << "the dialog comes back as it was";
}

TEST_F(Chests, TheBattleChestSaysItIsFullOnlyAtTheCountItNeeds) {
    constexpr int kOverFull = 4;
    LaunchWith([](kez::player_t& player) { player.set_box_zd_num(kOverFull); });
    const int need = Config::get_t_chest(game::rules::kBattleChest)->time;
    // Guards the premise: if the table ever asked for four or more, the chest would not be
    // over-full and the check below would prove nothing.
    ASSERT_LT(need, kOverFull);
    game().Click(kChestsButton);
    const std::string chest = "ChestShowPanel/main_panel/battle_chest/";
    game().Wait(chest + "Label");
    EXPECT_EQ(game().Text(chest + "Label"), fmt::format("{}/{}", kOverFull, need));
    // The label prints the true count, over-full or not, but the tip stays hidden once the count
    // has passed the need.
    EXPECT_FALSE(game().IsShown(chest + "open_tip"));
}

TEST_F(Chests, FinishingEarlyPaysTheSkipAndEveryCardIsBooked) {
    LaunchWith([this](kez::player_t& player) {
        player.set_box_ids(1, 2);
        player.set_box_open_slot(2);
        // Exactly three skips remain, so finishing now costs 3 of the 5 jewels and leaves 2.
        player.set_box_open_time(clock_ + 3 * game::rules::kSkipMsPerJewel);
        player.set_jewel(5);
    });
    game().Click(kChestsButton);
    game().Click(Slot(2));
    EXPECT_NE(game().Text("ChestPanel/open_panel/unlock_btn/icon/cost").find('3'), std::string::npos);
    game().Click("ChestPanel/open_panel/unlock_btn");
    game().WaitGone("MaskPanel");
    EXPECT_EQ(Reveal(2), Config::get_t_chest(2)->item_num);
    Gains();
    // A copy, because self::player is filled anew by the launch below. The comparisons then set
    // the client's own bookkeeping against the server's.
    const kez::player_t shown = *self::player;
    EXPECT_EQ(shown.jewel(), 2);
    EXPECT_EQ(shown.box_ids(1), 0);
    LaunchToHall();
    EXPECT_EQ(self::player->jewel(), shown.jewel());
    EXPECT_EQ(self::player->gold(), shown.gold());
    EXPECT_EQ(self::player->item_num_size(), shown.item_num_size());
    EXPECT_EQ(self::player->qixp(), shown.qixp());
}

// The opening answer starts the reveal and leaves the slot to the chest list's own answer, which the
// refresh asks for. Each card then counts the balance up, and a resource card settles on what it gave.
TEST_F(Chests, AnOpenedSlotIsEmptiedByTheListsAnswerAndEachCardEndsOnWhatItGave) {
    LaunchWith([this](kez::player_t& player) {
        player.set_box_ids(1, 2);
        player.set_box_open_slot(2);
        // The unlock ended a millisecond ago, so the dialog offers open_btn and no jewels are
        // asked for.
        player.set_box_open_time(clock_ - 1);
        player.set_gold(5000);
    });
    game().Click(kChestsButton);
    game().Click(Slot(2));
    std::vector<int> at_answer;
    // The values are noted at the moment of the answer, since by the time the mask has gone the
    // list's answer may already have emptied the slot. The subscription is kept in a local so that
    // it lives through the click.
    const engine::Subscription listening = game::Message::register_net_handle(
        game::opclient_t::SMSG_END_OPEN_BOX,
        {engine::kForever, [&at_answer] {
             at_answer = {self::player->box_open_slot(), self::player->box_ids(1)};
         }});
    game().Click("ChestPanel/open_panel/open_btn");
    game().WaitGone("MaskPanel");
    // The first 2 is the slot being unlocked, the second the chest id still in it.
    EXPECT_THAT(at_answer, testing::ElementsAre(2, 2)) << "the opening answer leaves the slot as it was";

    int resource_cards = 0;
    for (int card = 0; card < 20 && !game().IsShown("GainPanel"); ++card) {
        const std::string bar = "ChestPanel/reward_view/reward/num_slider";
        std::string shown;
        // Waits until two readings half a second apart agree, which means the count has settled. A
        // hidden bar reads as empty and keeps the wait going up to its limit of 60 steps.
        for (int wait = 0; wait < 60 && (shown.empty() || shown != game().Text(bar + "/Label")); ++wait) {
            shown = game().IsShown(bar) ? game().Text(bar + "/Label") : "";
            game().StepSeconds(0.5f);
        }
        // The icon marks a resource card. Its amount is left blank when it gave one, so a blank
        // stands for "1".
        if (game().IsShown(bar + "/icon")) {
            const std::string given = game().Text("ChestPanel/reward_view/reward/num");
            EXPECT_EQ(game().Text(bar + "/Label"), given.empty() ? "1" : given);
            ++resource_cards;
        }
        game().Click("ChestPanel/bg");
        game().StepSeconds(0.2f);
    }
    // Without a resource card the loop would have checked nothing and still passed.
    EXPECT_GT(resource_cards, 0);
    Gains();
    EXPECT_EQ(self::player->box_ids(1), 0);
    EXPECT_EQ(self::player->box_open_slot(), 0);
}

// The bar shakes all the while a card counts up, not only as it starts.
TEST_F(Chests, ACardsBarShakesForAsLongAsItCountsUp) {
    LaunchWith([this](kez::player_t& player) {
        player.set_box_ids(1, 2);
        player.set_box_open_slot(2);
        player.set_box_open_time(clock_ - 1);
    });
    game().Click(kChestsButton);
    game().Click(Slot(2));
    game().Click("ChestPanel/open_panel/open_btn");
    game().WaitGone("MaskPanel");

    const std::string bar = "ChestPanel/reward_view/reward/num_slider";
    int counting_ticks = 0;
    for (int card = 0; card < 20 && !game().IsShown("GainPanel"); ++card) {
        std::string shown;
        // Steps of 0.02 seconds, up to 8 seconds a card, are fine enough to catch the bar between
        // two values of a count.
        for (int tick = 0; tick < 400; ++tick) {
            game().StepSeconds(0.02f);
            if (!game().IsShown(bar)) continue;
            const std::string now = game().Text(bar + "/Label");
            // Only a plain number that has risen since the last tick counts as counting up. Texts
            // with a slash, such as "3/10", are left out, since stoll would read just the part
            // before it.
            if (!shown.empty() && now.find('/') == std::string::npos &&
                shown.find('/') == std::string::npos && std::stoll(now) > std::stoll(shown)) {
                ++counting_ticks;
                const auto& shake = game().Find(bar)->Get<engine::Animator>();
                EXPECT_EQ(shake.current_state(), "slider_shake") << "at " << now;
                // Above 1 the shake would have run out while the number was still rising, so it
                // has to be started again during a long count.
                EXPECT_LE(shake.normalized_time(), 1.0f) << "at " << now;
            }
            shown = now;
        }
        game().Click("ChestPanel/bg");
        game().StepSeconds(0.2f);
    }
    // Guards against a pass without checks, as the expectations above run only on ticks where the
    // number rose.
    EXPECT_GT(counting_ticks, 10) << "a count longer than one shake";
}

// A badge card says how its role is had; one that comes with an offer says nothing, as badges do not make it.
TEST_F(Chests, ABadgeCardOfARoleThatComesWithAnOfferSaysNothingOfBadges) {
    LaunchWith([](kez::player_t& player) { player.set_fenxiang_state(1); });
    for (const auto& [badge, tip] : {std::pair{10001002, game::ScriptText("ChestPanel_006")},
                                     {10002006, std::string(" ")},
                                     {10003005, std::string(" ")}}) {
        GUIRoot::ShowGUI("ChestPanel", {game::chest_mode::kShare, 301});
        // Set again in every round, because opening the share chest moves the state on from 1.
        self::player->set_fenxiang_state(1);
        // Stands in for the server's answer, so that the test picks the badge instead of leaving
        // it to a draw. The three lists are parallel, with one entry each for the single card.
        Push<protocol::game::smsg_end_open_box>(
            game::opclient_t::SMSG_OPEN_FENXIANG_BOX,
            fmt::format("id: 301 types: 2 value1s: {} value2s: 1 value3s: 0 jewel: 0", badge));
        game().Wait("ChestPanel/reward_view/reward/tip");
        EXPECT_EQ(game().Text("ChestPanel/reward_view/reward/tip"), tip) << badge;
        const engine::Object& icon = *game().Find("ChestPanel/reward_view/reward/reward_res");
        EXPECT_EQ(icon.local_position(), engine::Vec3(0)) << "the icon stands at the card's middle";
        EXPECT_EQ(icon.local_scale(), engine::Vec3(1));
        // The panel is closed and a frame passes, so the next badge starts from a newly shown
        // panel.
        GUIRoot::HideGUI("ChestPanel", true);
        game().Step();
    }
}

TEST_F(Chests, TheFirstSixDaysOfTheSignInStandFourToALine145By158Apart) {
    LaunchToHall();
    GUIRoot::ShowGUI("SignPanel", {});
    game().Wait("SignPanel/main_panel/0");
    for (int day = 0; day < 6; ++day) {
        const int column = day % 4, line = day / 4;
        EXPECT_EQ(game().Find(fmt::format("SignPanel/main_panel/{}", day))->local_position(),
                  engine::Vec3(-140 + 145.0f * static_cast<float>(column),
                               75 - 158.0f * static_cast<float>(line), 0))
            << day;
    }
    // The seventh day comes last, after the sixth on its line, and the frame holds all seven.
    const engine::ui::Rect last = Area("SignPanel/main_panel/6");
    const engine::ui::Rect sixth = Area("SignPanel/main_panel/5");
    // Right of the sixth day, and their heights overlap, so the two share a line. Its exact place
    // is left open.
    EXPECT_GT(last.min.x, sixth.max.x);
    EXPECT_LT(last.min.y, sixth.max.y);
    EXPECT_GT(last.max.y, sixth.min.y);
    for (int day = 0; day < 7; ++day) {
        EXPECT_TRUE(Within(fmt::format("SignPanel/main_panel/{}", day), "SignPanel/main_panel/frame")) << day;
    }
}

TEST_F(Chests, SevenDaysOfSigningInPayTripleWhileACardRuns) {
    LaunchToHall();
    for (int day = 0; day < 7; ++day) {
        // The day is set in the record and the clock stays put. Clearing sign_finish lets the
        // player sign again, and a yue_time one day ahead keeps the card running, which is what
        // triples the pay.
        game().application().server().EditPlayer(self::player->guid(), [this, day](kez::player_t& player) {
            player.set_sign_index(day);
            player.set_sign_finish(0);
            player.set_yue_time(clock_ + kDayMs);
        });
        LaunchToHall();
        EXPECT_TRUE(game().IsShown(kSignInDot)) << day;
        game().Click(kSignInButton);
        game().Wait("SignPanel/main_panel/sign_btn");
        // Used only as a holder for two numbers: value2 keeps the gold and value3 the jewels from
        // before the claim.
        const game::Rds before{0, 0, self::player->gold(), self::player->jewel()};
        game().Click("SignPanel/main_panel/sign_btn");
        Gains();
        // Table rows count from 1, the days here from 0. Days that pay something other than gold
        // or jewels skip both amount checks.
        const game::tdic_sign& row = *Config::get_t_sign(day + 1);
        if (row.type == game::kRewardResource && row.value1 == game::kResourceGold) {
            EXPECT_EQ(self::player->gold() - before.value2, 3 * row.value2) << day;
        }
        if (row.type == game::kRewardResource && row.value1 == game::kResourceJewel) {
            EXPECT_EQ(self::player->jewel() - before.value3, 3 * row.value2) << day;
        }
        EXPECT_FALSE(game().IsShown(kSignInDot)) << day;
        game().Click(kSignInButton);
        const auto& claimed = game().Find("SignPanel/main_panel/sign_btn")->Get<engine::ui::Sprite>();
        EXPECT_EQ(claimed.sprite_name(), "big_tybutton_hui") << day;
        EXPECT_NE(claimed.art(), nullptr) << "the greyed button's picture";
        // The grey button still takes clicks. It answers with a toast and pays nothing, as the
        // totals after the last launch confirm.
        game().Click("SignPanel/main_panel/sign_btn");
        EXPECT_EQ(Toast(), game::ScriptText("SignPanel_001")) << "the second claim of a day";
        game().Click("SignPanel/main_panel/close_btn");
    }
    const kez::player_t shown = *self::player;
    LaunchToHall();
    EXPECT_EQ(self::player->gold(), shown.gold());
    EXPECT_EQ(self::player->jewel(), shown.jewel());
}

/// A share service that reports every share as done.
class SharingPlatform : public game::platform_common {
public:
    bool can_share() override { return true; }
    void share(const std::string& /*plat*/, const std::string& /*title*/, const std::string& /*text*/,
               const std::string& /*url*/, const std::string& /*imageurl*/) override {
        // Reports from within the call, so the result arrives before share returns.
        game::LuaHelper::GetShareManager()->OnShareResultHandler("0");
    }
};

TEST_F(Chests, AShareEarnsTheShareChestOnce) {
    LaunchToHall();
    game::platform::Install(std::make_unique<SharingPlatform>());
    GUIRoot::ShowGUI("SharePanel", {1});
    game().Click("SharePanel/main_panel/share_btn");
    game().Click("SharePanel/share_panel/share_view/wx_btn");
    // The state goes from 1, earned, to 2 once the chest has been opened.
    game().WaitUntil("the share to count", [] { return self::player->fenxiang_state() == 1; });
    game().Click("SharePanel/share_panel/hide_btn");
    game().Click("SharePanel/main_panel/chest_btn");
    game().Click("ChestPanel/open_panel/open_btn");
    game().WaitGone("MaskPanel");
    // The two numbers differ on purpose: 8 names the model shown in the panel, 301 the row that
    // says how many cards it holds.
    EXPECT_EQ(Reveal(8), Config::get_t_chest(301)->item_num);
    Gains();
    EXPECT_EQ(self::player->fenxiang_state(), 2);
    GUIRoot::ShowGUI("SharePanel", {1});
    game().Click("SharePanel/main_panel/chest_btn");
    EXPECT_FALSE(game().IsShown("ChestPanel")) << "an opened share chest leads nowhere";
    // The platform is installed for the whole program and not for one launch, so it is taken out
    // again before the next test.
    game::platform::Install(nullptr);
}

TEST_F(Chests, TheRouletteStopsOnTheCellDrawnAndAStopShowsThePrizeAtOnce) {
    LaunchWith([](kez::player_t& player) { player.set_jewel(100); });
    GUIRoot::ShowGUI("ShopPanel", {4});
    game().Wait("ShopPanel/Anchor_top/chest_panel/open_btn");
    game().Click("ShopPanel/Anchor_top/chest_panel/open_btn");
    // Half a second in, the wheel is still turning and the shop has to stay open. The wait below
    // is long enough for it to stop by itself.
    game().StepSeconds(0.5f);
    EXPECT_TRUE(game::GUIRoot::HasGUI("ShopPanel"));
    game().Wait("GainPanel/bg", 20);
    EXPECT_EQ(self::player->duobao_num(), 1);
    Gains();

    game().Click("ShopPanel/Anchor_top/chest_panel/open_btn");
    game().StepSeconds(0.5f);
    // While the wheel turns, a click on another page's button stops it instead of changing the
    // page. The prize gets a limit of only 1 here, against 20 for a full turn.
    game().Click("ShopPanel/Anchor_left/left_panel/item_btn");
    game().Wait("GainPanel/bg", 1);
    EXPECT_TRUE(game().IsShown("ShopPanel/Anchor_top/chest_panel")) << "the page stays";
    Gains();
    // Time enough for a leftover end of the turn to show the prize again, if stopping had not
    // cancelled it.
    game().StepSeconds(2);
    EXPECT_FALSE(game().IsShown("GainPanel")) << "the prize shows once";
    const kez::player_t shown = *self::player;
    EXPECT_EQ(shown.duobao_num(), 2);
    LaunchToHall();
    EXPECT_EQ(self::player->jewel(), shown.jewel());
    EXPECT_EQ(self::player->duobao_num(), 2);
}

TEST_F(Chests, TheSignInAndTheDrawCarryTheAnswerTheyWaitForAsTheirBody) {
    LaunchWith([](kez::player_t& player) {
        player.set_jewel(100);
        player.set_sign_finish(0);
    });
    // The frame's header, then the answer's opcode as the one entry of a list.
    constexpr std::int64_t kFrameBytes = 8 + 4;
    // These are running totals for the link, so each check takes a reading before the click and
    // compares the difference: 8 bytes of header and 4 of body make 12.
    auto& sent = game::BattleUtils::send_sockets[game::kGameLink];
    const std::int64_t signs = sent[game::opclient_t::CMSG_SIGN];
    game().Click(kSignInButton);
    game().Click("SignPanel/main_panel/sign_btn");
    Gains();
    EXPECT_EQ(sent[game::opclient_t::CMSG_SIGN] - signs, kFrameBytes);

    const std::int64_t draws = sent[game::opclient_t::CMSG_DUOBAO];
    GUIRoot::ShowGUI("ShopPanel", {4});
    game().Click("ShopPanel/Anchor_top/chest_panel/open_btn");
    game().Wait("GainPanel/bg", 20);
    EXPECT_EQ(sent[game::opclient_t::CMSG_DUOBAO] - draws, kFrameBytes);
}

TEST_F(Chests, ACollectiblesDailyPointsAreClaimedOnce) {
    LaunchToHall();
    game().Click("HallPanel/Anchor_top_right/top_right_panel/nft_reward_btn");
    game().Wait("NftRewardPanel/anchor/content/get_btn");
    game().Click("NftRewardPanel/anchor/content/get_btn");
    Gains();
    game().Wait("NftRewardPanel/anchor/content/get_btn/yes_get");
    // With its hit box off the button takes no more clicks, so a second claim cannot be made from
    // here.
    EXPECT_FALSE(game().Find("NftRewardPanel/anchor/content/get_btn")->Get<engine::ui::HitBox>().enabled());
    // The mark stands over the claim's words and hides them.
    EXPECT_TRUE(Within("NftRewardPanel/anchor/content/get_btn/Label",
                       "NftRewardPanel/anchor/content/get_btn/yes_get"));
    EXPECT_EQ(
        game().Find("NftRewardPanel/anchor/content/get_btn/yes_get")->Get<engine::ui::Sprite>().color().a, 1);
    const std::uint64_t points = self::player->qixp();
    // The player is new, so the points come from this claim. It also keeps the comparison after
    // the launch from being zero against zero.
    EXPECT_GT(points, 0u);
    LaunchToHall();
    EXPECT_EQ(self::player->qixp(), points);
}

TEST_F(Chests, TheCollectiblesRowsAreReusedAndSayWhatTheyHold) {
    LaunchToHall();
    GUIRoot::ShowGUI("NftRewardPanel", {});
    game().Wait("NftRewardPanel/anchor/content/get_btn");
    // The panel is fed directly with made-up replies, so the rows do not depend on what the
    // server's player owns.
    auto& panel = GUIRoot::GetPanel("NftRewardPanel")->Get<game::NftRewardPanel>();
    const std::string content = "NftRewardPanel/anchor/content/";
    const auto rows = [&] { return game().Find(content + "Scroll_View/content")->children(); };
    constexpr std::uint64_t kMinted = 1'700'000'000'000;
    const auto list = [](std::initializer_list<std::tuple<std::uint64_t, std::uint64_t, int>> tokens) {
        protocol::game::smsg_get_nft_reward_list reply;
        for (const auto& [id, ctime, daily] : tokens) {
            kez::nft_t& token = *reply.add_nftlist();
            token.set_tokenid(id);
            token.set_ctime(ctime);
            token.set_dailystatus(daily);
        }
        return reply;
    };
    // The second list is shorter and swaps the dates: the first row goes from no time to a time
    // and the second the other way round. A reused row that kept its old date would show it.
    panel.RefreshNft(list({{11, 0, 1}, {12, kMinted, 2}, {13, kMinted, 0}}));
    panel.RefreshNft(list({{21, kMinted, 1}, {22, 0, 2}}));
    ASSERT_EQ(rows().size(), 3u) << "the rows of the longer list are kept";
    // Row 21 has daily status 1 and carries the mark; row 22 has 2 and does not. A null date
    // stands for the formatted kMinted, and a creation time of 0 prints as "---".
    const struct {
        const char *name, *date;
        bool marked;
    } shown[] = {{"21", nullptr, true}, {"22", "---", false}};
    for (size_t i = 0; i < std::size(shown); ++i) {
        const engine::Object& row = *rows()[i];
        EXPECT_TRUE(row.active_in_hierarchy()) << i;
        EXPECT_EQ(row.Get<engine::ui::Label>("name_label").text(), shown[i].name);
        EXPECT_EQ(row.Get<engine::ui::Label>("desc_label").text(),
                  shown[i].date ? shown[i].date : game::self::GetTime(static_cast<double>(kMinted)));
        EXPECT_EQ(row.Child("state").active(), shown[i].marked) << i;
        if (shown[i].marked) {
            // The mark's words print at their own size between the pill's round ends.
            const auto& mark = row.Get<engine::ui::Label>("state/Label");
            const engine::Vec2 pill = row.Get<engine::ui::Sprite>("state").size();
            // Equal sizes mean that the label did not have to shrink its words to fit.
            EXPECT_EQ(mark.printed_font_size(), mark.font_size()) << mark.text();
            EXPECT_LE(mark.printed_size().x, pill.x - pill.y) << mark.text();
        }
    }
    EXPECT_FALSE(rows()[2]->active()) << "a row left over is hidden";
    EXPECT_FALSE(game().IsShown(content + "empty"));
    // An empty list hides the rows too, and shows the notice in their place.
    panel.RefreshNft(list({}));
    EXPECT_TRUE(game().IsShown(content + "empty"));
    EXPECT_FALSE(rows()[0]->active());
}

}  // namespace
}  // namespace test
