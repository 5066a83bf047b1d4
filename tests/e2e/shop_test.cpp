#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "engine/ui/label.h"
#include "engine/ui/markup.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/widget.h"
#include "game/data/rules/possessions.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/shop/buy_panel.h"
#include "game/net/message.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/gui_root.h"
#include "localserver/server.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using game::Config;
using game::GUIRoot;
using game::self;

constexpr int kHornRow = 1001;
constexpr int kHorn = 50010001;
constexpr int kFragment = 10001001;
constexpr int kParcel = 30010001;
constexpr int kRoleRow = 2001;
constexpr int kParcelRow = 1003;

class ShopGame : public GameTest {
protected:
    /// Signs in as a player changed by `edit` on the server.
    void LaunchWith(const std::function<void(kez::player_t&)>& edit) {
        LaunchToHall();
        game().application().server().EditPlayer(self::player->guid(), edit);
        LaunchToHall();
    }
    void OpenShop() {
        GUIRoot::ShowGUI("ShopPanel", {});
        game().Wait("ShopPanel/view_root/shop_view/shop_res");
    }
    void Confirm(const std::string& path) {
        game().Click(path);
        game().WaitGone("MaskPanel");
    }
    void CloseGains() {
        game().Wait("GainPanel/bg");
        game().Click("GainPanel/bg");
    }
    /// What a fresh sign-in says of the player.
    kez::player_t SignInAgain() {
        LaunchToHall();
        return *self::player;
    }
};

// The grid is counted from the screen's size and the 160 by 240 cell: its window leaves 210 of the width and
// 140 of the height, and as many columns fit as leave 20 between cells. The page buttons keep to the strip
// that the window leaves at the left, the chosen one too.
TEST_F(ShopGame, TheGridIsCountedFromTheScreensSizeAndTheCellAndLeavesThePageButtonsClear) {
    constexpr float kLeastGap = 8;
    const struct {
        int width, height;
        float interface_width;
        int columns;
        float pitch, first_x;
    } cases[] = {
        {1280, 720, 1920, 9, 194, -705},
        {1024, 768, 1440, 6, 214, -465},
        {1600, 720, 2400, 12, 185, -945},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.width);
        options_.width = each.width;
        options_.height = each.height;
        LaunchToHall();
        OpenShop();
        game().Click("ShopPanel/Anchor_left/left_panel/effect_btn");
        game().StepSeconds(0.5f);  // The screen's bounce as it opens.
        const engine::Object& view = *game().Find("ShopPanel/view_root/shop_view");
        const auto& clip = view.Get<engine::ui::Panel>();
        EXPECT_EQ(clip.clip_center(), engine::Vec2(70, 20));
        EXPECT_EQ(clip.size(), engine::Vec2(each.interface_width - 210, 1080 - 140));
        EXPECT_EQ(clip.softness(), engine::Vec2(0, 20));
        int k = 0;
        for (const engine::Ref<engine::Object>& card : view.children()) {
            const int column = k % each.columns, line = k / each.columns;
            const engine::Vec3 place(each.first_x + static_cast<float>(column) * each.pitch,
                                     340 - static_cast<float>(line) * 260, 0);
            EXPECT_EQ(card->local_position(), place) << card->name();
            ++k;
        }
        EXPECT_GE(k, 2);

        const engine::ui::Rect screen = engine::ui::Rect::Around({0, 0}, engine::ui::Root::size());
        const engine::ui::Rect chosen = Area(*game().Find("ShopPanel/Anchor_left/left_panel/effect_btn"));
        for (const engine::Ref<engine::Object>& button :
             game().Find("ShopPanel/Anchor_left/left_panel")->children()) {
            if (button->active()) {
                EXPECT_GE(Area(*button).min.x - screen.min.x, kLeastGap) << button->name();
                // Its name prints whole on the button's face, below the icon.
                const auto& name = button->Get<engine::ui::Label>("Label");
                const engine::ui::Rect text =
                    engine::ui::Rect::Around(Area(button->Child("Label")).center(), name.printed_size());
                EXPECT_EQ(text.Intersection(Area(*button).Inset({4, 8, 4, 8})), text) << name.text();
                EXPECT_TRUE(text.Intersection(Area(button->Child("icon"))).empty()) << name.text();
                EXPECT_EQ(name.printed_font_size(), name.font_size()) << name.text();
            }
        }
        for (const engine::Ref<engine::Object>& card : view.children()) {
            const engine::ui::Rect place = Area(*card);
            EXPECT_GE(place.min.x - chosen.max.x, kLeastGap);
            EXPECT_LE(place.max.x, screen.max.x);
        }
    }
}

TEST_F(ShopGame, TheRoulettesTenCellsStandRoundTheDrawButton160Apart) {
    LaunchToHall();
    GUIRoot::ShowGUI("ShopPanel", {4});
    game().Wait("ShopPanel/Anchor_top/chest_panel/open_btn");
    std::vector<engine::Vec3> cells;
    for (const engine::Ref<engine::Object>& cell :
         game().Find("ShopPanel/Anchor_top/chest_panel")->children()) {
        if (cell->name() == "chest_res" && cell->active()) cells.push_back(cell->local_position());
    }
    EXPECT_THAT(cells, testing::ElementsAre(engine::Vec3(-160, 160, 0), engine::Vec3(0, 160, 0),
                                            engine::Vec3(160, 160, 0), engine::Vec3(320, 160, 0),
                                            engine::Vec3(320, 0, 0), engine::Vec3(160, -160, 0),
                                            engine::Vec3(0, -160, 0), engine::Vec3(-160, -160, 0),
                                            engine::Vec3(-320, -160, 0), engine::Vec3(-160, 0, 0)));
}

// A name also keeps inside the rim of its card or cell: "1200 Jewels" and "Peppermint Ball" once ran over it.
TEST_F(ShopGame, EveryCardAndPrizeNameStaysReadableAtEveryAspect) {
    constexpr engine::ui::Edges kCardRim{10, 10, 10, 10};
    constexpr engine::ui::Edges kPrizeRim{8, 8, 8, 14};  // The prize cell's lip is thicker.
    const auto expect_readable = [](const engine::Object& cell, const engine::ui::Edges& rim,
                                    const std::string& where) {
        constexpr float kSmallestReadable = 26;
        const auto& name = cell.Get<engine::ui::Label>("name");
        EXPECT_GE(name.printed_font_size(), kSmallestReadable) << name.text() << ", " << where;
        // The page scales its cards to the screen.
        const engine::ui::Rect box = Area(cell.Child("name"));
        const float scale = box.size().x / name.size().x;
        const engine::ui::Rect text = engine::ui::Rect::Around(box.center(), name.printed_size() * scale);
        const engine::ui::Edges edges{rim.left * scale, rim.top * scale, rim.right * scale,
                                      rim.bottom * scale};
        EXPECT_EQ(text.Intersection(Area(cell).Inset(edges)), text) << name.text() << ", " << where;
    };
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {1600, 720}}) {
        options_.width = width;
        options_.height = height;
        LaunchToHall();
        OpenShop();
        for (const char* page : {"item_btn", "role_btn", "effect_btn", "recharge_btn"}) {
            game().Click(std::string("ShopPanel/Anchor_left/left_panel/") + page);
            for (const engine::Ref<engine::Object>& card :
                 game().Find("ShopPanel/view_root/shop_view")->children())
                expect_readable(*card, kCardRim, page + std::string(", ") + std::to_string(width));
        }
        game().Click("ShopPanel/Anchor_left/left_panel/chest_btn");
        int prizes = 0;
        for (const engine::Ref<engine::Object>& cell :
             game().Find("ShopPanel/Anchor_top/chest_panel")->children()) {
            if (cell->name() != "chest_res" || !cell->active()) continue;
            expect_readable(*cell, kPrizeRim, "roulette, " + std::to_string(width));
            ++prizes;
        }
        EXPECT_GT(prizes, 0) << width;
    }
}

// A day's reward name, one line or two, keeps inside the rim of its cell and below its icon, in both
// languages, at a size that reads: the longest names once ran over the rim and the bottom.
TEST_F(ShopGame, EachSignInDaysRewardNameStaysInsideItsCellAndBelowItsIcon) {
    constexpr float kRim = 8;
    // Two words that share a line may give up a little of their size.
    constexpr float kSmallestReadable = 24;
    for (const int language : {Config::kEnglish, Config::kSimplifiedChinese}) {
        options_.language = language;
        LaunchWith([](kez::player_t& player) {
            player.set_sign_index(3);
            player.set_sign_finish(0);
        });
        GUIRoot::ShowGUI("SignPanel", {});
        game().Wait("SignPanel/main_panel/6");
        game().StepSeconds(0.5f);  // The pop-up's bounce as it opens.
        for (int day = 0; day < 7; ++day) {
            const engine::Object& cell = *game().Find("SignPanel/main_panel/" + std::to_string(day));
            const auto& name = cell.Get<engine::ui::Label>("Label");
            SCOPED_TRACE(name.text() + ", " + std::to_string(language));
            // The icon is named for the reward it opens.
            const std::vector<engine::Ref<engine::Object>> parts = cell.children();
            const auto icon = std::ranges::find_if(parts, [](const engine::Ref<engine::Object>& part) {
                return part->name().find('+') != std::string::npos;
            });
            ASSERT_NE(icon, parts.end());
            const engine::ui::Rect text =
                engine::ui::Rect::Around(Area(cell.Child("Label")).center(), name.printed_size());
            EXPECT_EQ(text.Intersection(Area(cell).Shrunk(engine::Vec2(kRim))), text);
            EXPECT_TRUE(text.Intersection(Area(**icon)).empty());
            EXPECT_TRUE(Area(**icon).Intersection(Area(cell.Child("title"))).empty());
            EXPECT_GE(name.printed_font_size(), kSmallestReadable);
            // A signed day's tick marks its reward and leaves the name's letters to be read under the cover;
            // it stood over the first line of the name.
            if (cell.Child("mask").active()) {
                const engine::ui::Rect tick = Area(cell.Child("mask/tick"));
                const float leading = (engine::ui::kLineHeight - 1) / 2 * name.printed_font_size();
                EXPECT_TRUE(tick.Intersection(text.Shrunk({0, leading})).empty());
                EXPECT_TRUE(tick.Contains(Area(**icon).center()));
            }
        }
    }
}

TEST_F(ShopGame, BuyingInQuantityChargesOnceAndSurvivesASignIn) {
    LaunchWith([](kez::player_t& player) { player.set_jewel(75); });
    OpenShop();
    game().Click("ShopPanel/view_root/shop_view/shop_res/" + std::to_string(kHornRow));
    for (const char* step : {"add_ten_btn", "add_ten_btn", "del_ten_btn", "del_btn", "add_btn"})
        game().Click(std::string("BuyPanel/buy_panel/") + step);
    EXPECT_EQ(game().Text("BuyPanel/buy_panel/buy_amount/Label"), "11/100");
    game().Click("BuyPanel/buy_panel/ok_btn");
    EXPECT_TRUE(game().IsShown("SelectPanel")) << "110 jewels are more than 75";
    const std::vector<engine::ui::Symbol> prompt = engine::ui::ParseMarkup(game().Text("SelectPanel/des"));
    ASSERT_FALSE(prompt.empty());
    EXPECT_TRUE(std::ranges::any_of(prompt, [](const engine::ui::Symbol& symbol) {
        return symbol.color.has_value();
    })) << "the currency stands out";
    EXPECT_FALSE(prompt.back().color) << "and the question after it is in the dialog's own colour";
    EXPECT_FALSE(game().IsShown("BuyPanel"));
    game().Click("SelectPanel/double_panel/no");
    EXPECT_EQ(game().Text("BuyPanel/buy_panel/buy_amount/Label"), "11/100") << "the same dialog comes back";

    game().Click("BuyPanel/buy_panel/del_ten_btn");
    game().Click("BuyPanel/buy_panel/add_btn");
    game().Click("BuyPanel/buy_panel/add_btn");
    // Two taps before the mask is up pay once.
    game::BuyPanel& dialog = GUIRoot::GetPanel("BuyPanel")->Get<game::BuyPanel>();
    dialog.Buy();
    dialog.Buy();
    game().WaitGone("MaskPanel");
    CloseGains();
    EXPECT_FALSE(game().IsShown("BuyPanel"));
    EXPECT_EQ(self::player->jewel(), 45);
    EXPECT_EQ(self::get_item_num(kHorn), 3);

    game().Click("ShopPanel/view_root/shop_view/shop_res/" + std::to_string(kHornRow));
    Confirm("BuyPanel/buy_panel/ok_btn");
    CloseGains();
    const kez::player_t again = SignInAgain();
    EXPECT_EQ(again.jewel(), 35);
    EXPECT_EQ(game::rules::ItemCount(again, kHorn), 4);
}

TEST_F(ShopGame, APromptThatOutlivesItsDialogLeadsBackToNoEmptyOne) {
    LaunchWith([](kez::player_t& player) { player.set_jewel(5); });
    OpenShop();
    game().Click("ShopPanel/view_root/shop_view/shop_res/" + std::to_string(kHornRow));
    game().Click("BuyPanel/buy_panel/ok_btn");
    game().Wait("SelectPanel");
    // Joining a team closes the waiting dialog, and leaves the prompt.
    game::Message::add_message({.name = "team_join_msg"});
    game().StepSeconds(0.1f);
    ASSERT_FALSE(GUIRoot::HasGUI("BuyPanel"));
    ASSERT_TRUE(game().IsShown("SelectPanel/double_panel/no"));
    game().Click("SelectPanel/double_panel/no");
    game().StepSeconds(0.1f);
    EXPECT_FALSE(game().IsShown("BuyPanel/bg")) << "a dialog with nothing in it would cover the screen";
}

TEST_F(ShopGame, ARoleBoughtLeavesTheRolePage) {
    LaunchWith([](kez::player_t& player) { player.set_jewel(150); });
    OpenShop();
    game().Click("ShopPanel/Anchor_left/left_panel/role_btn");
    const std::string role = "ShopPanel/view_root/shop_view/shop_res/" + std::to_string(kRoleRow);
    game().Click(role);
    game().Click("BuyPanel/buy_panel/add_ten_btn");
    EXPECT_EQ(game().Text("BuyPanel/buy_panel/buy_amount/Label"), "1/1");
    Confirm("BuyPanel/buy_panel/ok_btn");
    game().Wait("RoleGetPanel");
    EXPECT_EQ(self::player->jewel(), 0);
    EXPECT_TRUE(self::get_role_id(Config::get_t_shop(kRoleRow)->value1));
    EXPECT_FALSE(game().Find(role)) << "an owned role is not offered";
}

TEST_F(ShopGame, SellingAndOpeningTakeTheChosenQuantity) {
    LaunchWith([](kez::player_t& player) {
        game::rules::AddItem(player, kFragment, 7);
        game::rules::AddItem(player, kParcel, 3);
    });
    GUIRoot::ShowGUI("SellPanel", {kFragment});
    game().Click("SellPanel/main_panel/add_ten_btn");
    EXPECT_EQ(game().Text("SellPanel/main_panel/sell_amount/Label"), "7/7");
    game().Click("SellPanel/main_panel/del_btn");
    game().Click("SellPanel/main_panel/del_btn");
    game().Click("SellPanel/main_panel/del_btn");
    game().Click("SellPanel/main_panel/del_btn");
    EXPECT_EQ(game().Text("SellPanel/main_panel/sell_price/Label").find("30") != std::string::npos, true);
    Confirm("SellPanel/main_panel/ok_btn");
    CloseGains();
    EXPECT_EQ(self::player->gold(), 3 * Config::get_t_item(kFragment)->sell);
    EXPECT_EQ(self::get_item_num(kFragment), 4);

    GUIRoot::ShowGUI("UsePanel", {kParcel});
    game().Click("UsePanel/main_panel/add_btn");
    Confirm("UsePanel/main_panel/ok_btn");
    CloseGains();
    GUIRoot::ShowGUI("UsePanel", {kParcel});
    Confirm("UsePanel/main_panel/ok_btn");
    CloseGains();
    const int gold = self::player->gold();
    const int fragments = self::get_item_num(kFragment);
    const kez::player_t again = SignInAgain();
    EXPECT_EQ(game::rules::ItemCount(again, kParcel), 0);
    EXPECT_EQ(game::rules::ItemCount(again, kFragment), fragments);
    EXPECT_EQ(again.gold(), gold);
}

/// A quantity dialog: its name, what it is opened with and the view that holds its buttons.
struct Dialog {
    const char* name;
    int id;
    const char* view;

    std::string Button(const char* button) const { return fmt::format("{}/{}/{}", name, view, button); }
};

using Counts = std::vector<std::pair<int, int>>;  ///< Items and how many of each are held.

class LateAnswers : public ShopGame {
protected:
    /// Signs in with nothing in the bag but what `seed` puts there.
    void LaunchWithBag(const std::function<void(kez::player_t&)>& seed) {
        LaunchWith([&](kez::player_t& player) {
            player.clear_item_id();
            player.clear_item_num();
            seed(player);
        });
    }
    /// Confirms `late`, whose answer the server holds back until its wait has run out and the dialog is
    /// closed, and opens `next`.
    void AskLateThenOpen(const Dialog& late, const Dialog& next) {
        GUIRoot::ShowGUI(late.name, {late.id});
        server().HoldReplies(true);
        game().Click(late.Button("ok_btn"));
        game().StepSeconds(game::GameTcp::kDefaultWaitSeconds + 1);
        game().Click("SelectPanel/single_panel/single");
        game().Click(late.Button("no_btn"));
        GUIRoot::ShowGUI(next.name, {next.id});
        game().Step();
    }
    /// Lets the held answers go, and waits for the balances that the server sends after an answer.
    void Release(const std::function<void()>& meanwhile = {}) {
        const auto balances = [] { return std::pair(self::player->gold(), self::player->jewel()); };
        const auto before = balances();
        server().HoldReplies(false);
        if (meanwhile) meanwhile();
        game().WaitUntil("an answer", [&] { return balances() != before; });
        game().Step(3);
    }
    static Counts Held(const Counts& items) {
        Counts held;
        for (const auto& [item, count] : items) held.emplace_back(item, self::get_item_num(item));
        return held;
    }
    localserver::Server& server() { return game().application().server(); }
};

// Each answer comes in the order its request went out, though none says which it answers. One that comes
// after its wait has run out is booked for its own request, and the dialog open by then waits for its own
// answer.
TEST_F(LateAnswers, AreBookedForTheirOwnRequestNotTheDialogOpenByThen) {
    const struct {
        const char* kind;
        std::function<void(kez::player_t&)> seed;
        Dialog late, next;
        Counts after_late, after_next;
    } cases[] = {
        {"purchase",
         [](kez::player_t& player) { player.set_jewel(100); },
         {"BuyPanel", kHornRow, "buy_panel"},
         {"BuyPanel", kParcelRow, "buy_panel"},
         {{kHorn, 1}, {kParcel, 0}},
         {{kHorn, 1}, {kParcel, 1}}},
        {"sale",
         [](kez::player_t& player) {
             game::rules::AddItem(player, kFragment, 5);
             game::rules::AddItem(player, kHorn, 2);
         },
         {"SellPanel", kFragment, "main_panel"},
         {"SellPanel", kHorn, "main_panel"},
         {{kFragment, 4}, {kHorn, 2}},
         {{kFragment, 4}, {kHorn, 1}}},
        {"opening",
         [](kez::player_t& player) { game::rules::AddItem(player, kParcel, 2); },
         {"UsePanel", kParcel, "main_panel"},
         {"SellPanel", kParcel, "main_panel"},
         {{kParcel, 1}, {kFragment, 3}},
         {{kParcel, 0}, {kFragment, 3}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.kind);
        LaunchWithBag(each.seed);
        AskLateThenOpen(each.late, each.next);
        Release();
        EXPECT_EQ(Held(each.after_late), each.after_late);
        const bool waiting = game().IsShown(each.next.Button("ok_btn"));
        EXPECT_TRUE(waiting) << "the dialog open by then is still waiting";
        if (!waiting) continue;

        Confirm(each.next.Button("ok_btn"));
        CloseGains();
        EXPECT_FALSE(game().IsShown(each.next.name));
        EXPECT_EQ(Held(each.after_next), each.after_next);
    }
}

// A refusal names no request either. It is that of the oldest on its way, which then takes no later answer.
TEST_F(LateAnswers, LeaveNoRefusedRequestToTakeTheNextAnswer) {
    LaunchWithBag([](kez::player_t& player) {
        game::rules::AddItem(player, kFragment, 5);
        game::rules::AddItem(player, kHorn, 2);
    });
    // The server has sold the fragments meanwhile, which the client has yet to hear.
    server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        player.clear_item_id();
        player.clear_item_num();
        game::rules::AddItem(player, kHorn, 2);
    });
    const Dialog horns{"SellPanel", kHorn, "main_panel"};
    AskLateThenOpen({"SellPanel", kFragment, "main_panel"}, horns);
    Release([&] { game().Click(horns.Button("ok_btn")); });
    EXPECT_EQ(Held({{kFragment, 5}, {kHorn, 1}}), (Counts{{kFragment, 5}, {kHorn, 1}}));
    EXPECT_FALSE(game().IsShown(horns.name)) << "the sale's own answer has closed it";
}

}  // namespace
}  // namespace test
