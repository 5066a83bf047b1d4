#include "game/data/self.h"
#include "game/lobby/social/friend_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/social_scene.h"

namespace test {
namespace {

using namespace game;

constexpr const char* kFriends = "FriendPanel";

TEST_F(Tour, Friends) {
    LaunchToHall().WaitGone("MessagePanel");
    SocialScene scene(game().application().server());
    const uint64_t me = self::player->guid();
    const uint64_t juniper = scene.AddPlayer("Juniper", 12);
    for (const char* name : {"雪地里的小狐狸", "Ozzie", "TheLongestNameOfAll", "Mallow", "Pip"})
        scene.Befriend(me, scene.AddPlayer(name));
    scene.Befriend(me, juniper);
    scene.Gift(juniper, me, 5);
    scene.Say(juniper, me, "Snowball fight by the pond? [#2]");
    scene.Say(juniper, me, "湖边见！");
    scene.Request(scene.AddPlayer("Bramble"), me, "We met in the arena!");
    scene.Block(me, scene.AddPlayer("Grumpkin"));

    game().Click(InHall(hall_button::kFriends));
    game().Wait(std::string(kFriends) + "/friend_panel");
    Shot("friends");
    game().Click(std::string(kFriends) + "/social_view/" + std::to_string(juniper));
    Shot("friend_chat");
    game().Click(std::string(kFriends) + "/chat_panel/express_btn");
    Shot("friend_emoticons");
    game().Click(std::string(kFriends) + "/chat_panel/express_btn");
    game().Click(std::string(kFriends) + "/friend_panel/gift_btn");
    Shot("friend_gifts");
    game().Click(std::string(kFriends) + "/gift_panel/close_btn");
    game().Click(std::string(kFriends) + "/friend_panel/apply_btn");
    game().Wait(std::string(kFriends) + "/apply_panel");
    Shot("friend_requests");
    game().Click(std::string(kFriends) + "/apply_panel/close_btn");
    game().Click(std::string(kFriends) + "/friend_panel/tuijian_btn");
    game().Wait(std::string(kFriends) + "/tuijian_panel");
    Shot("friend_suggestions");
    game().Click(std::string(kFriends) + "/tuijian_panel/close_btn");
    game().Click(std::string(kFriends) + "/friend_panel/search_btn");
    game().Type(std::string(kFriends) + "/search_panel/search_input", "Mallow");
    game().Click(std::string(kFriends) + "/search_panel/search_begin");
    Shot("friend_search");
    game().Click(std::string(kFriends) + "/search_panel/close_btn");
    game().Click(std::string(kFriends) + "/left_panel/black_btn");
    game().Wait(std::string(kFriends) + "/black_panel");
    Shot("black_list");
}

}  // namespace
}  // namespace test
