// The screens at their limits: the widest names that a player may take, the largest counts, empty lists,
// pop-ups opened over others, and the end of a battle part way through its animations.

#include <fmt/format.h>

#include "game/battle/battle_players.h"
#include "game/data/rules/possessions.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/net/proto/chat.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/battle_stage.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/server_push.h"
#include "tests/driver/social_pushes.h"
#include "tests/driver/social_scene.h"

namespace test {
namespace {

using namespace game;

constexpr char kBack[] = "BackPanel/Anchor_top_left/top_left_panel/back_btn";
/// Sixteen of the widest letters and of Chinese characters: the most that a name may hold.
const std::string kWideNames[] = {"WWWWWWWWWWWWWWWW", "雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪"};
// Ten digits, and still 147,483,648 below the largest signed 32-bit value, so that a gain on top
// of it, as from a sale, has room.
constexpr int kLargeCount = 1'999'999'999;

TEST_F(Tour, EmptyLists) {
    LaunchToHall().WaitGone("MessagePanel");
    // All four screens are left by the same back button, so each pass ends in the hall where the
    // next one starts.
    for (const auto& [button, name] : {std::pair{hall_button::kFriends, "empty_friends"},
                                       {hall_button::kItems, "empty_bag"},
                                       {hall_button::kAchievements, "empty_achievements"},
                                       {hall_button::kChests, "empty_chests"}}) {
        game().Click(InHall(button));
        Shot(name, 1);
        game().Click(kBack);
    }
}

TEST_F(Tour, WideNamesAndLargeCounts) {
    for (int i = 0; i < std::ssize(kWideNames); ++i) {
        LaunchToHall().WaitGone("MessagePanel");
        // Changes the server's record and not the client's self::player, which is used here only
        // to tell whose record it is.
        game().application().server().EditPlayer(self::player->guid(), [&](kez::player_t& player) {
            player.set_name(kWideNames[i]);
            player.set_jewel(kLargeCount);
            player.set_snow(kLargeCount);
            player.set_level(ProgressTables::max_level);
            player.set_cup(300);
            player.set_max_cup(300);
            // Puts every item id of the tables in the bag, each with a count five digits wide.
            for (const int id : Config::t_item_ids) rules::AddItem(player, id, 99'999);
        });
        // Launched a second time so that the hall is built from the edited record.
        LaunchToHall().WaitGone("MessagePanel");
        const std::string suffix = std::to_string(i + 1);
        Shot("wide_hall_" + suffix, 2);
        game().Click(InHall(hall_button::kItems));
        Shot("wide_bag_" + suffix);
        game().Click("ItemPanel/Anchor_top_right/single_sell_panel/sell_btn");
        for (int ten = 0; ten < 3; ++ten) game().Click("SellPanel/main_panel/add_ten_btn");
        Shot("wide_bag_sell_" + suffix);
        game().Click("SellPanel/main_panel/ok_btn");
        // The sale brings up GainPanel over the bag, and it has to be dismissed before the back
        // button below is used.
        game().Click("GainPanel/bg");
        game().Click(kBack);
        game().Click("TopPanel/Anchor_top_left/account_info/avatar_inf/avatar");
        Shot("wide_profile_" + suffix);
        game().Click(kBack);
        game().Click(InHall(hall_button::kRanks));
        Shot("wide_ranks_" + suffix, 1);
    }
}

TEST_F(Tour, WideNamesAmongFriends) {
    LaunchToHall().WaitGone("MessagePanel");
    SocialScene scene(game().application().server());
    const uint64_t me = self::player->guid();
    uint64_t first = 0;
    for (const std::string& name : kWideNames) {
        const uint64_t mate = scene.AddPlayer(name, 99);
        // Keeps the guid of the first friend, with 0 meaning none yet. The friend list names its
        // rows by guid, and this one is opened below.
        if (!first) first = mate;
        scene.Befriend(me, mate);
        // The doubled name is 32 characters with no space, so the chat has nowhere to break it
        // between words. The request below has a space between its two names and tests the other
        // case.
        scene.Say(mate, me, name + name);
        // The cut is in bytes: it leaves 13 of the 16 letters, or 15 of the 16 Chinese characters,
        // which take three bytes each in UTF-8. No character is split, and the stranger's name
        // differs from the friend's.
        scene.Request(scene.AddPlayer(name.substr(0, name.size() - 3), 99), me, name + " " + name);
    }
    game().Click(InHall(hall_button::kFriends));
    game().Click("FriendPanel/social_view/" + std::to_string(first));
    Shot("wide_friend_chat");
    game().Click("FriendPanel/friend_panel/apply_btn");
    game().Wait("FriendPanel/apply_panel");
    Shot("wide_friend_requests");
    game().Click("FriendPanel/apply_panel/close_btn");
    game().Click(kBack);

    // The number serves as both the chat type and the index of the sender's name: type 0 comes
    // from the Latin name and type 1 from the Chinese one. Each text holds both names, 33
    // characters with the space.
    for (int type = 0; type < 2; ++type) {
        Push<protocol::game::smsg_chat>(
            opclient_t::SMSG_CHAT,
            fmt::format("player_guid: 77 player_name: '{}' sex: 1 level: 99 time: 0 type: {} avatar: 1011002 "
                        "text: '{}'",
                        kWideNames[type], type, kWideNames[0] + " " + kWideNames[1]));
    }
    PushInvitation(41, kWideNames[0]);
    PushInvitation(42, kWideNames[1], 2);
    Shot("wide_hall_lines", 1);
    game().Click(InHall(hall_button::kChat));
    game().Wait("ChatPanel/main_panel");
    Shot("wide_world_chat", 1);
}

TEST_F(Tour, WideNamesInBattle) {
    options_.local_server.battle.frames = 400;  // Ends within the tour.
    const BattleStage stage(LaunchToHall(), BattleStage::kOfflineSingle);
    stage.me().player.name = kWideNames[0];
    // The two names take turns: enemies 0, 2 and 4 get the Latin one, and 1 and 3 the Chinese one.
    for (int i = 0; i < 5; ++i) stage.enemy(i).player.name = kWideNames[i % 2];
    // The first argument knocks out the second, so the local player appears once on each side.
    BattleStage::KnockOut(stage.me(), stage.enemy(1));
    BattleStage::KnockOut(stage.enemy(0), stage.me());
    // Written after the knock-outs, so that nothing they do to the scores shows. The enemies get
    // 9'999'999 down to 9'999'995, which leaves no ties, and the local player stands above them
    // all.
    for (int i = 0; i < 5; ++i) stage.enemy(i).player.score = 9'999'999 - i;
    stage.me().player.score = 99'999'999;
    Shot("wide_battle");
    // Woken only after the shot, so that the robots do not disturb the scores and places set up
    // for it.
    stage.WakeRobots();
    AwaitEnd(game());
    game().Click("BattlePanel/end_panel/back");
    game().Click("BattlePanel/cup_panel/bg");
    Shot("wide_results_detail");
    game().Click("BattlePanel/detail_panel/main_panel/ok_btn");
    Shot("wide_results_table");
}

TEST_F(Tour, PopUpsOverPopUps) {
    LaunchToHall().WaitGone("MessagePanel");
    game().Click(InHall(hall_button::kMail));
    game().WaitGone("MaskPanel");
    const std::string rows = "MailPanel/mail_panel/mail_view/content";
    // Asks the list for its last row's name, so the path needs no knowledge of how rows are named.
    // The list must hold at least one mail by now, since back() on an empty one is undefined.
    game().Click(rows + "/" + game().Find(rows)->children().back()->name());
    game().WaitGone("MaskPanel");
    game().Click("MailPanel/detail_panel/get_btn");
    Shot("over_mail_rewards", 0.3f);
    game().Click("GainPanel/bg");
    // This button belongs to the mail list and not to the opened mail, so the GainPanel over both
    // has to go first.
    game().Click("MailPanel/mail_panel/get_all_btn");
    Shot("over_mail_collect_all");
    game().Click("SelectPanel/double_panel/yes");
    game().Click(kBack);

    game().Click(InHall(hall_button::kSignIn));
    game().Click("SignPanel/main_panel/sign_btn");
    game().Click("GainPanel/bg");
    // The same button is pressed a second time after the first reward has been taken, and the shot
    // shows the answer to that second press.
    game().Click(InHall(hall_button::kSignIn));
    game().Click("SignPanel/main_panel/sign_btn");
    Shot("over_sign_in_claimed", 0.3f);
    game().Click("SignPanel/main_panel/close_btn");

    // The first rename is free; the next asks for a card, which the player has no jewels to buy.
    game().Click("TopPanel/Anchor_top_left/account_info/avatar_inf/avatar");
    // Both names go through the same three steps. The second pass starts from the profile's button
    // again, and what its confirmation opens is awaited after the loop.
    for (const char* name : {"Snowdrift", "Again"}) {
        game().Click("ZonePanel/home_panel/self_panel/alter_name_btn");
        game().Type("ZonePanel/name_panel/name", name);
        game().Click("ZonePanel/name_panel/confirm_btn");
    }
    game().Wait("BuyPanel");
    Shot("over_rename_card");
    game().Click("BuyPanel/buy_panel/ok_btn");
    Shot("over_rename_card_no_jewels", 0.3f);
}

// The practice battle's end screens, each caught as it comes in.
TEST_F(Tour, ResultsComingIn) {
    options_.local_server.battle.frames = 200;  // Ends within the tour.
    EnterOfflineBattle(Launch());
    // Comes after the battle has been entered and before its end is awaited, so that the place is
    // settled by the time the results show it.
    RigPlace(1);
    AwaitEnd(game());
    // The delays of 0 and 0.25 are the point of this test: a longer wait would show the screens
    // settled. Each click below leaves one screen for the next, so the order of place, cup, detail
    // and table cannot be changed.
    Shot("coming_place", 0);
    game().Click("BattlePanel/end_panel/back");
    Shot("coming_cup", 0.25f);
    game().Click("BattlePanel/cup_panel/bg");
    Shot("coming_detail", 0);
    game().Click("BattlePanel/detail_panel/main_panel/ok_btn");
    Shot("coming_table", 0);
}

}  // namespace
}  // namespace test
