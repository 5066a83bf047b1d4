/*
 * Shoots the friends page, the world chat and the mailbox with company in them. Friends and mail
 * are set up on the local server through SocialScene before their pages are opened, while chat
 * lines and system notices are pushed straight to the client as messages. The side panels of a
 * page are closed one by one, so that each shot shows a single panel over its page.
 */
#include "game/data/self.h"
#include "game/lobby/social/friend_panel.h"
#include "game/net/proto/chat.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/server_push.h"
#include "tests/driver/social_pushes.h"
#include "tests/driver/social_scene.h"

namespace test {
namespace {

using namespace game;

// A plain character pointer, hence the std::string around it wherever a path is joined on.
constexpr const char* kFriends = "FriendPanel";

TEST_F(Tour, Friends) {
    LaunchToHall().WaitGone("MessagePanel");
    SocialScene scene(game().application().server());
    const uint64_t me = self::player->guid();
    // Juniper's guid is kept because the gift, the messages and the row to click all need it.
    const uint64_t juniper = scene.AddPlayer("Juniper", 12);
    for (const char* name : {"雪地里的小狐狸", "Ozzie", "TheLongestNameOfAll", "Mallow", "Pip"})
        scene.Befriend(me, scene.AddPlayer(name));
    scene.Befriend(me, juniper);
    scene.Gift(juniper, me, 5);
    scene.Say(juniper, me, "Snowball fight by the pond? [#2]");
    scene.Say(juniper, me, "湖边见！🐧☃");
    // Bramble only asks and Grumpkin is only blocked, so neither is befriended; they fill the
    // request and black lists.
    scene.Request(scene.AddPlayer("Bramble"), me, "We met in the arena!");
    scene.Block(me, scene.AddPlayer("Grumpkin"));

    game().Click(InHall(hall_button::kFriends));
    game().Wait(std::string(kFriends) + "/friend_panel");
    Shot("friends");
    // Rows in the friend list are named by guid.
    game().Click(std::string(kFriends) + "/social_view/" + std::to_string(juniper));
    Shot("friend_chat");
    game().Click(std::string(kFriends) + "/chat_panel/express_btn");
    Shot("friend_emoticons");
    // The same button that opened the emoticons puts them away again.
    game().Click(std::string(kFriends) + "/chat_panel/express_btn");
    game().Click(std::string(kFriends) + "/friend_panel/gift_btn");
    Shot("friend_gifts");
    ExpectToastClearOfTitles();
    game().Click(std::string(kFriends) + "/gift_panel/close_btn");
    game().Click(std::string(kFriends) + "/friend_panel/apply_btn");
    game().Wait(std::string(kFriends) + "/apply_panel");
    Shot("friend_requests");
    ExpectToastClearOfTitles();
    game().Click(std::string(kFriends) + "/apply_panel/close_btn");
    game().Click(std::string(kFriends) + "/friend_panel/tuijian_btn");
    game().Wait(std::string(kFriends) + "/tuijian_panel");
    Shot("friend_suggestions");
    ExpectToastClearOfTitles();
    game().Click(std::string(kFriends) + "/tuijian_panel/close_btn");
    game().Click(std::string(kFriends) + "/friend_panel/search_btn");
    // Mallow is one of the players added above, so the search has someone to find.
    game().Type(std::string(kFriends) + "/search_panel/search_input", "Mallow");
    game().Click(std::string(kFriends) + "/search_panel/search_begin");
    Shot("friend_search");
    ExpectToastClearOfTitles();
    game().Click(std::string(kFriends) + "/search_panel/close_btn");
    game().Click(std::string(kFriends) + "/left_panel/black_btn");
    game().Wait(std::string(kFriends) + "/black_panel");
    Shot("black_list");
}

/// A line of the world, from a player with a portrait.
void Say(int type, const std::string& name, int avatar, const std::string& text) {
    // The fields are written as protobuf text and are not escaped, so a single quote or a
    // backslash in the name or text would spoil the message. The avatar number doubles as the
    // guid: Juniper and Ozzie, both with 1011002, arrive under one guid.
    Push<protocol::game::smsg_chat>(
        opclient_t::SMSG_CHAT,
        fmt::format("player_guid: {} player_name: '{}' sex: 1 level: 9 time: 0 type: {} "
                    "avatar: {} region_id: 1 text: '{}'",
                    avatar, name, type, avatar, text));
}

TEST_F(Tour, WorldChat) {
    LaunchToHall().WaitGone("MessagePanel");
    // These three lines arrive before the chat page is opened; the notice and the horn below
    // arrive while it is showing.
    Say(0, "Juniper", 1011002, "Anyone up for a snowball fight by the pond? [#2]");
    Say(0, "雪地里的小狐狸", 1011001, "湖边见！我带雪球。");
    // Covers colour marks and wrapping in one line.
    Say(0, "Ozzie", 1011002, "[ff8800]Orange[-] is my colour, and this line is long enough to wrap twice");
    game().Click(InHall(hall_button::kChat));
    game().Wait("ChatPanel/main_panel");
    Push<protocol::game::smsg_sys_info>(opclient_t::SMSG_SYS_INFO,
                                        "text: 'The winter festival starts at noon.'");
    Say(1, "Juniper", 1011002, "Horn: everyone to the pond!");
    Shot("world_chat", 1);
    game().Click("ChatPanel/main_panel/Anchor_bottom_left/input_panel/express_btn");
    Shot("world_chat_expressions");
    game().Click("ChatPanel/main_panel/Anchor_bottom_left/input_panel/express_btn");
    game().Click("ChatPanel/main_panel/Anchor_bottom_left/input_panel/horn_btn");
    Shot("horn");
    ExpectToastClearOfTitles();
    game().Click("ChatPanel/main_panel/horn_panel/horn_close_btn");
    game().Click("ChatPanel/main_panel/Anchor_top_left/top_left_panel/sys_btn");
    Shot("world_chat_system");
}

TEST_F(Tour, Mailbox) {
    LaunchToHall().WaitGone("MessagePanel");
    kez::post_t mail;
    mail.set_title("Snow day bonus");
    mail.set_text("The pond froze over: here is something for the fight.");
    mail.set_sender_name("Glimmock");
    // Type and the three values are parallel lists: entry 0 of each together describes one reward,
    // here 20 of the jewel resource.
    mail.add_type(kRewardResource);
    mail.add_value1(kResourceJewel);
    mail.add_value2(20);
    mail.add_value3(0);
    // The mail is delivered before the button is pressed, so it is there when the page opens.
    SocialScene(game().application().server()).Mail(self::player->guid(), mail);
    game().Click(InHall(hall_button::kMail));
    game().Wait("MailPanel/mail_panel");
    game().WaitGone("MaskPanel");
    Shot("mailbox");
    const Ref<Object> content = game().Find("MailPanel/mail_panel/mail_view/content");
    // The row's name is not known here, so it is read from the last child. The list must not be
    // empty, which is why the page is waited for first.
    game().Click("MailPanel/mail_panel/mail_view/content/" + content->children().back()->name());
    game().WaitGone("MaskPanel");
    Shot("mail");
}

}  // namespace
}  // namespace test
