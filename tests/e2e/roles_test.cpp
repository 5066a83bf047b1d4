// The roster: crafting, levelling up and deploying, booked alike by the client and the server.

#include <algorithm>
#include <vector>

#include "engine/ui/panel.h"
#include "engine/ui/stacking.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/data/tables/text_tables.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/profile/role_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"
#include "game/shell/gui_root.h"
#include "game/shell/lua_helper.h"
#include "game/shell/resource_manager.h"
#include "localserver/server.h"
#include "localserver/storage/players.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"

namespace test {
namespace {

using namespace game;

constexpr int kPip = 1001;
constexpr int kWren = 1002;
constexpr int kPipFragments = 10001001;

const std::string kRow = "RolePanel/Anchor_right/pack_panel/role_view/content/role_res";
const std::string kActions = "RolePanel/Anchor_bottom_left/operate_panel";
const std::string kCraft = kActions + "/craft_panel/craft_btn";
const std::string kLevelUp = kActions + "/upgrade_panel/upgrade_btn";
const std::string kDeploy = kActions + "/battle_panel/battle_btn";
const std::string kConfirm = "RolePanel/detail_panel/up_btn";
const std::string kBack = "BackPanel/Anchor_top_left/top_left_panel/back_btn";

// The tests start signed in, in the hall. They shape the player through Relaunch, act through the
// roster's own buttons, and read the outcome from the client's copy in self, which a fresh sign-in
// replaces with the server's.
class Roles : public GameTest {
protected:
    void SetUp() override { LaunchToHall(); }

    localserver::Server& server() { return game().application().server(); }

    /// Changes the stored player, then signs in again to see it.
    void Relaunch(const std::function<void(localserver::Player&)>& edit) {
        // The guid comes from the client's copy, so a player must be signed in already, which
        // SetUp sees to. The edit reaches only the server's record; self is stale until the
        // launch.
        server().EditPlayer(self::player->guid(), edit);
        LaunchToHall();
    }
    // Ids and counts are parallel lists, so both must grow together. It appends without looking
    // for an earlier entry, so a second call would list the same item twice.
    static void GiveFragments(localserver::Player& player, int num) {
        player.record.add_item_id(kPipFragments);
        player.record.add_item_num(num);
    }
    /// Leaves the player with Wren alone, deployed.
    static void TradePipForWren(localserver::Player& player) {
        // The role list and the record's guids describe the same roster and are emptied together.
        // The new guid 77 then goes into the role, the record's list and role_on, which must
        // agree.
        player.roles.clear();
        player.record.clear_role_guid();
        auto wren = std::make_shared<kez::role_t>();
        wren->set_guid(77);
        wren->set_template_id(kWren);
        wren->set_level(1);
        player.roles.push_back(wren);
        player.record.add_role_guid(77);
        player.record.set_role_on(77);
    }

    // Needs the hall on screen and leaves Pip's view open, whether or not the player owns Pip.
    void OpenPip() {
        game().Click(InHall(hall_button::kRoles));
        game().Wait(kRow);
        game().Click(kRow + "/role_icon/1001");
        game().Wait(kActions);
    }
    // 0 means that the client has no Pip, which tells an unowned role from a new one at level 1.
    int PipLevel() {
        const self::RolePtr pip = self::get_role_id(kPip);
        return pip ? pip->level() : 0;
    }
    /// What the client shows now, and again after signing in afresh.
    void ExpectKept(int level, int fragments, int gold) {
        // The first pass checks what the client booked from the answer, the second what the server
        // stored, so a charge made on one side only fails one of them. It ends in the hall.
        for (int launch = 0; launch < 2; ++launch) {
            EXPECT_EQ(PipLevel(), level);
            EXPECT_EQ(self::get_item_num(kPipFragments), fragments);
            EXPECT_EQ(self::player->gold(), gold);
            if (launch == 0) LaunchToHall();
        }
    }
};

TEST_F(Roles, TheRosterPutsOwnedRolesFirstAndEachGroupByRisingColour) {
    // Recolours a copy of the table row, so the shared config stays as it is and the cases do not
    // hang on the tables' colours.
    const auto coloured = [](int id, int color) {
        t_role row = *Config::get_t_role(id);
        row.color = color;
        return row;
    };
    // Pip is the role that the launched player owns. Colour 3 is the highest in the cases, so only
    // ownership can put it first.
    const t_role owned = coloured(kPip, 3);
    // A result of 1 puts a before b, and -1 puts it after: unowned colours 1 and 2 give 1, while 2
    // and 1 give -1.
    const struct {
        t_role a, b;
        int result;
    } cases[] = {
        {owned, coloured(kWren, 1), 1},
        {coloured(kWren, 1), owned, -1},
        {coloured(kWren, 2), coloured(1003, 1), -1},
        {coloured(kWren, 1), coloured(1003, 2), 1},
        {coloured(kWren, 2), coloured(1003, 2), 1},
    };
    for (const auto& [a, b, result] : cases)
        EXPECT_EQ(RolePanel::ComPareRole(a, b), result)
            << a.id << " " << a.color << ", " << b.id << " " << b.color;
}

TEST_F(Roles, TheRostersWindowIs800By900AboutItsPlace) {
    game().Click(InHall(hall_button::kRoles));
    game().Wait(kRow);
    const auto& window = game().Find("RolePanel/Anchor_right/pack_panel/role_view")->Get<engine::ui::Panel>();
    EXPECT_EQ(window.clip_center(), engine::Vec2(0, -40));
    EXPECT_EQ(window.size(), engine::Vec2(800, 900));
    EXPECT_EQ(window.softness(), engine::Vec2(0, 20));
}

// A row's own parts come before the role's icon, which joins it later: the deployed role's tick and an
// unowned role's mask must still be drawn in front of the icon, or the icon hides them.
TEST_F(Roles, TheRowsTickAndMaskAreDrawnInFrontOfTheRolesIcon) {
    // The order matters: the tick needs Pip deployed, as at launch, and the trade that leaves Pip
    // unowned for the mask is not undone.
    const struct {
        const char* part;
        bool owned;
    } cases[] = {{"battle_tip", true}, {"mask", false}};
    for (const auto& [part, owned] : cases) {
        if (!owned) Relaunch(TradePipForWren);
        game().Click(InHall(hall_button::kRoles));
        game().Wait(kRow);
        const Object& row = *game().Find(kRow);
        ASSERT_TRUE(row.Child(part).active()) << part;
        std::vector<const Object*> drawn;
        for (const auto& placed : engine::ui::Stacking::Current().Widgets())
            drawn.push_back(&placed.component->object());
        const auto shown = std::ranges::find(drawn, &row.Child(part));
        // Must stop the test: shown ends the search below, and if it were the list's own end, an
        // icon at any depth would pass.
        ASSERT_NE(shown, drawn.end()) << part;
        for (const char* icon_part : {"role_icon", "role_icon/frame"}) {
            // The search covers only what is drawn before the part and returns shown when it finds
            // nothing. An icon in front of the part therefore fails, and so does one that is not
            // drawn at all.
            EXPECT_NE(std::ranges::find(drawn.begin(), shown, &row.Child(icon_part)), shown)
                << part << " is drawn behind " << icon_part;
        }
    }
}

TEST_F(Roles, CraftingSpendsTheFragmentsOnceAndPresentsTheRole) {
    Relaunch([](localserver::Player& player) {
        TradePipForWren(player);
        // Crafting takes 10 of the 12, so the 2 that ExpectKept looks for show a single charge.
        GiveFragments(player, 12);
    });
    OpenPip();
    EXPECT_EQ(game().Text(kCraft + "/Label"), ScriptText("RolePanel_007"));
    // Holding the answer keeps the request open, so the mask can be checked before the reply lifts
    // it.
    server().HoldReplies(true);
    game().Click(kCraft);
    EXPECT_TRUE(game().IsShown("MaskPanel")) << "a second tap waits behind the mask";
    server().HoldReplies(false);
    game().Wait("RoleGetPanel/HechengPanel");
    game().Click("RoleGetPanel/HechengPanel/Anchor_bottom/ok_btn");
    game().WaitGone("RoleGetPanel");

    EXPECT_TRUE(self::has_avatar(Config::get_t_avatar_id(kPip)->id));
    EXPECT_TRUE(game().IsShown(kActions + "/upgrade_panel")) << "the role view now offers the level-up";
    ExpectKept(1, 2, self::player->gold());
    EXPECT_EQ(self::roles.size(), 2u);
}

TEST_F(Roles, LevellingUpAsksForEnoughGoldAndThenChargesTheNewLevelsPrice) {
    const int price = Config::get_t_role_level(2)->get_gold_cost(Config::get_t_role(kPip)->color);
    Relaunch([&](localserver::Player& player) {
        GiveFragments(player, 7);
        player.record.set_gold(price - 1);
    });
    OpenPip();
    game().Click(kLevelUp);
    game().Wait(kConfirm);
    game().Click(kConfirm);
    EXPECT_EQ(Toast(), ScriptText("RolePanel_012"));
    EXPECT_FALSE(game().IsShown("RolePanel/detail_panel"));
    EXPECT_EQ(PipLevel(), 1);

    // Only the gold is raised. The refused try must have left the 7 fragments alone: the level-up
    // takes 5 and leaves 2, and price + 40 gold leaves 40.
    Relaunch([&](localserver::Player& player) { player.record.set_gold(price + 40); });
    OpenPip();
    game().Click(kLevelUp);
    game().Click(kConfirm);
    game().WaitGone("MaskPanel");
    game().Step(5);
    ExpectKept(2, 2, 40);
}

// The gold went elsewhere while the level-up was on its way: the answer raises the level and shows nothing.
TEST_F(Roles, ALevelUpAnsweredWhenThePurseIsShortRaisesTheLevelAndStopsThere) {
    const int price = Config::get_t_role_level(2)->get_gold_cost(Config::get_t_role(kPip)->color);
    Relaunch([&](localserver::Player& player) {
        GiveFragments(player, 5);
        player.record.set_gold(price);
    });
    OpenPip();
    const std::string bar = kActions + "/up_slider/Label";
    const std::string before = game().Text(bar);
    server().HoldReplies(true);
    game().Click(kLevelUp);
    game().Click(kConfirm);
    // Only the client's copy goes short; the server still holds the full price and grants the
    // level-up. The reply must be held until after this line, or it would meet a full purse.
    self::player->set_gold(price - 1);
    constexpr int kUncounted = -1;
    // A count cannot be -1, so finding it unchanged shows that no recount wrote over it.
    self::is_role_show = kUncounted;
    server().HoldReplies(false);
    game().WaitGone("MaskPanel");
    game().Step(3);
    EXPECT_EQ(PipLevel(), 2);
    EXPECT_EQ(game().Text(bar), before) << "the role view is not drawn again";
    EXPECT_EQ(self::is_role_show, kUncounted) << "nor are the roles counted again";
    EXPECT_FALSE(
        LuaHelper::GetResManager()->UnitRoot()->FindDescendant("Unit_createCharacter", engine::Search::kAll))
        << "nor does the effect play";
}

TEST_F(Roles, DeployingMovesTheRoleIntoTheClearing) {
    Relaunch([](localserver::Player& player) {
        // Keeps hold of Pip before the trade clears the list. Pip then rejoins Wren, owned but not
        // deployed, so the deploy button is offered.
        const auto pip = player.roles.front();
        TradePipForWren(player);
        player.roles.push_back(pip);
        player.record.add_role_guid(pip->guid());
    });
    OpenPip();
    EXPECT_FALSE(game().IsShown(kActions + "/battle_panel/battle_tip"));
    game().Click(kDeploy);
    game().Wait(kActions + "/battle_panel/battle_tip");
    EXPECT_FALSE(game().IsShown(kDeploy));
    const std::uint64_t pip = self::get_role_id(kPip)->guid();
    EXPECT_EQ(self::player->role_on(), pip);
    LaunchToHall();
    EXPECT_EQ(self::player->role_on(), pip);
}

TEST_F(Roles, ALevelUpAnsweredAfterThePanelClosedChangesNothingOnScreenAndChargesOnce) {
    const int price = Config::get_t_role_level(2)->get_gold_cost(Config::get_t_role(kPip)->color);
    Relaunch([&](localserver::Player& player) {
        GiveFragments(player, 5);
        // Exactly one level-up's worth of gold and fragments, so zero of both at the end means one
        // full charge.
        player.record.set_gold(price);
    });
    OpenPip();
    server().HoldReplies(true);
    game().Click(kLevelUp);
    game().Click(kConfirm);
    // Outlasts the client's wait for an answer, which brings up the dialog that the next click
    // dismisses.
    game().StepSeconds(GameTcp::kDefaultWaitSeconds + 1);
    game().Click("SelectPanel/single_panel/single");
    game().Click(kBack);
    game().Click(kBack);
    game().WaitGone("RolePanel");
    server().HoldReplies(false);
    game().Step(10);
    EXPECT_EQ(PipLevel(), 1) << "the client waits for the next sign-in";
    LaunchToHall();
    EXPECT_EQ(PipLevel(), 2);
    EXPECT_EQ(self::get_item_num(kPipFragments), 0);
    EXPECT_EQ(self::player->gold(), 0);
}

// Two fingers, on the roles button and on the top bar's recharge button, in one frame: the hall has gone to
// the roster by the second press, so the exchange must not open beside it and take the bar with it on the way
// back.
TEST_F(Roles, ARechargePressedWithTheRolesButtonLeavesTheRosterItsBackBar) {
    // Both pixels are taken while the hall is still up, since the press on the roles button takes
    // it away.
    const engine::Vec2 pixels[] = {game().PixelOf(InHall(hall_button::kRoles)),
                                   game().PixelOf("TopPanel/Anchor_top_right/jewel_pro/rechag_btn")};
    // Both fingers go down, the roles button's first, before either comes up. Nothing steps the
    // game in between, so one frame gets all four events.
    for (const auto phase : {engine::PointerEvent::Phase::kDown, engine::PointerEvent::Phase::kUp}) {
        for (const int finger : {0, 1})
            engine::Input::Current().Push(engine::PointerEvent{finger, phase, pixels[finger]});
    }
    game().Wait(kRow);
    EXPECT_FALSE(GUIRoot::HasGUI("ExchangePanel"));
    game().Click(kRow + "/role_icon/1001");
    game().Wait(kActions);
    game().Click(kBack);
    EXPECT_TRUE(game().IsShown(kBack)) << "the roster is back at its list, under its bar";
    game().Click(kBack);
    game().Wait("HallPanel");
    EXPECT_FALSE(GUIRoot::HasGUI("RolePanel"));
}

}  // namespace
}  // namespace test
