/*
 * Obeys orders, one a line, by working the game's screens in an off-screen client, and answers
 * with what came of them. Between orders main steps the game frame by frame; a line from standard
 * input is split into an order and its argument, which Obey carries out before the answer is
 * printed. The helpers ToHall, OpenFriends and OpenChat bring the client from the screen that the
 * last order left to the one that the next needs. The client lives through all the orders, so open
 * panels, the team and the player's data carry over from one to the next.
 */
#include <poll.h>
#include <unistd.h>

#include <fmt/ranges.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "game/data/rules/social.h"
#include "game/data/self.h"
#include "game/lobby/social/friend_panel.h"
#include "game/lobby/social/notice_panel.h"
#include "game/lobby/social/rank_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/driver.h"
#include "tests/driver/hall_paths.h"
#include "tests/processes/program/steps/team_steps.h"

namespace {

using namespace game;
using test::Driver;
namespace steps = test::steps;

constexpr char kHelp[] =
    R"(It waits in the hall and obeys one order a line, on standard input, through the screens:
  search NAME GUID  find the player by name and ask him, of all who bear it, to be a friend
  accept            accept the first friend request
  friends           list the friends
  gift              give gold to the first friend
  collect           collect the gold that friends gave
  say TEXT          say a line to the first friend
  unread            the count of unread private lines, as the hall shows it
  lines             open the chat with the first friend and list its lines
  block             block the first friend
  world TEXT        say a line in the world chat
  horn TEXT         broadcast with a horn
  heard             the world lines received
  mail              collect the first mail, then everything
  team              form a team for a team battle
  invite NAME       invite the player from the team screen's recommendations
  join              accept the newest invitation to a team
  members           the team's members
  teamsay TEXT      say a line in the team's chat
  teamheard         the team chat's last line
  start             start the team's match, as its leader
  fight             play the battle to its end, read its results and return
  board             the names on the friends' board of cups
  wallet            gold, experience, cups and battles paid
It answers each order with a line that begins with the order's name.)";

const std::string kFriends = "FriendPanel/";
// How long main waits for input before it steps one frame, which keeps an idle game close to real
// time.
constexpr int kIdleFrameMs = static_cast<int>(Driver::kFrame * 1000);

// Run after a click that sends a request: once MaskPanel has gone, the game runs 0.2 seconds more,
// so that the screen and the player's data can take in the reply before the caller reads them.
void Settle(Driver& game) {
    game.WaitGone("MaskPanel");
    game.StepSeconds(0.2f);
}

// Closes whichever of these panels are open and returns once the hall is there. The chat has a
// close button of its own, the others share the back button, and leaving the team screen also
// brings a question that must be answered with yes. Orders that work on the team screen must
// therefore not come through here.
void ToHall(Driver& game) {
    for (const char* panel : {"FriendPanel", "ChatPanel", "MailPanel", "RankPanel", "TeamPanel"}) {
        if (!GUIRoot::HasGUI(panel)) continue;
        // The names are C strings, so one side is made a std::string to compare the text and not
        // the pointers.
        if (panel == std::string("ChatPanel")) {
            game.Click("ChatPanel/main_panel/Anchor_left/msg_panel/close_btn");
        } else {
            game.Click("BackPanel/Anchor_top_left/top_left_panel/back_btn");
        }
        if (panel == std::string("TeamPanel")) game.Click("SelectPanel/double_panel/yes");
    }
    game.Wait("HallPanel");
    game.WaitGone("ChatPanel");
}

void OpenFriends(Driver& game) {
    // An open friends' screen may be showing another of its lists, so its friend button is pressed
    // instead of going round by the hall.
    if (!GUIRoot::HasGUI("FriendPanel")) {
        ToHall(game);
        game.Click(test::InHall(test::hall_button::kFriends));
    } else {
        game.Click(kFriends + "left_panel/friend_btn");
    }
    game.Wait(kFriends + "friend_panel");
    Settle(game);
}

// Returns the path of the row, not the row itself, so that callers can click it or append a
// button's name. The last part of the path is the friend's GUID, which the block order relies on.
// Without a friend it throws, and Obey does not catch that, so the program ends instead of
// answering.
std::string FirstFriendRow(Driver& game) {
    const Ref<Object> view = game.Find(kFriends + "social_view");
    for (const Ref<Object>& row : view->children()) {
        if (row->active() && row->name() != "social_res") return kFriends + "social_view/" + row->name();
    }
    throw test::DriverError("there is no friend");
}

// Puts a space before each name, so two friends named Moss and Fern give " Moss Fern", and an
// empty list gives an empty string. The child named social_res is left out, as it is no friend.
std::string Friends(Driver& game) {
    OpenFriends(game);
    std::string names;
    const Ref<Object> view = game.Find(kFriends + "social_view");
    for (const Ref<Object>& row : view->children()) {
        if (row->active() && row->name() != "social_res") names += " " + row->Get<Label>("name").text();
    }
    return names;
}

void OpenChat(Driver& game) {
    if (!GUIRoot::HasGUI("ChatPanel")) {
        ToHall(game);
        game.Click(test::InHall(test::hall_button::kChat));
    }
    game.Wait("ChatPanel/main_panel");
}

std::string Fight(Driver& game) {
    // The count is taken before the battle, because this client may fight several: with 3 paid
    // before and 4 after, the wait ends and the answer says "paid 1".
    const int paid_before = self::player->battle_num();
    const int end = steps::FightToTheEnd(game);
    // The order is read while the results are still on screen, before the click on return below
    // takes them away.
    const std::vector<std::string> order = steps::ReadResultOrder(game);
    game.WaitUntil("the rewards", [&] { return self::player->battle_num() > paid_before; });
    game.Click("BattlePanel/result_panel/baseboard/return");
    game.WaitUntil("the lobby", [&] {
        // A battle may end in the hall or back on the team screen, so either will do, once the
        // loading screen has gone.
        return (game.IsShown("HallPanel") || game.IsShown("TeamPanel/main_panel")) &&
               !game.IsShown("LoadPanel");
    });
    test::DismissCelebrations(game);
    return fmt::format("ended at frame {}; order {}; paid {}", end, fmt::join(order, ", "),
                       self::player->battle_num() - paid_before);
}

std::string FriendsOnTheBoard(Driver& game) {
    ToHall(game);
    game.Click(test::InHall(test::hall_button::kRanks));
    game.Wait("RankPanel/bottom_anchor/self_info");
    game.Click("RankPanel/left_anchor/friend");
    const RankPanel& panel = GUIRoot::GetPanel("RankPanel")->Get<RankPanel>();
    // The rows are filled from a board that comes with a reply, so they are read only after the
    // panel holds it.
    game.WaitUntil("the friends' boards", [&] { return panel.Board(RankPanel::kCup, "friend") != nullptr; });
    Settle(game);
    std::vector<std::string> names;
    for (const Ref<Object>& row : game.Find("RankPanel/right_anchor/rank_view/content")->children()) {
        if (row->active()) names.push_back(row->Get<Label>("player_info/name").text());
    }
    return fmt::format("{}", fmt::join(names, ", "));
}

std::string Obey(Driver& game, const std::string& order, const std::string& argument) {
    if (order == "search") {
        // Names are not unique: a robot, or a player whose name holds this one, may turn up first.
        const auto blank = argument.rfind(' ');
        // The split is at the last blank, because a name may hold blanks itself: "Snow Fox 42"
        // gives the name "Snow Fox" and the GUID "42". With no blank at all both become the whole
        // argument, and the check of blank below answers that nobody was found.
        const std::string name = argument.substr(0, blank), guid = argument.substr(blank + 1);
        OpenFriends(game);
        game.Click(kFriends + "friend_panel/search_btn");
        game.Type(kFriends + "search_panel/search_input", name);
        game.Click(kFriends + "search_panel/search_begin");
        Settle(game);
        const std::string row = kFriends + "search_panel/search_view/" + guid;
        // Rows are named by GUID, so this one is shown only if the very player asked for is among
        // the results.
        if (blank == std::string::npos || !game.IsShown(row)) return "found nobody";
        const std::string found = game.Find(row)->Get<Label>("name").text();
        game.Click(row + "/add_btn");
        game.Type("NoticePanel/verify_panel/verify_input", "Let's throw snow together!");
        game.Click("NoticePanel/verify_panel/ok");
        Settle(game);
        game.Click(kFriends + "search_panel/close_btn");
        return "asked " + found;
    }
    if (order == "accept") {
        OpenFriends(game);
        game.Click(kFriends + "friend_panel/apply_btn");
        Settle(game);
        const Ref<Object> view = game.Find(kFriends + "apply_panel/apply_view");
        // Looks through the children afresh at each call, since the rows appear only when the
        // reply has come. The child named apply_res is no request.
        const auto first_request = [&]() -> Ref<Object> {
            for (const Ref<Object>& row : view->children()) {
                if (row->active() && row->name() != "apply_res") return row;
            }
            return nullptr;
        };
        // The list comes with its own reply, which a loaded machine may take a while to give.
        try {
            // Running out of time is an ordinary outcome here, so the exception is caught and
            // becomes the answer "no request", with the panel closed as after an acceptance.
            game.WaitUntil("a friend request", [&] { return first_request() != nullptr; });
        } catch (const test::DriverError&) {
            game.Click(kFriends + "apply_panel/close_btn");
            return "no request";
        }
        game.Click(kFriends + "apply_panel/apply_view/" + first_request()->name() + "/ok");
        Settle(game);
        game.Click(kFriends + "apply_panel/close_btn");
        return "accepted";
    }
    if (order == "friends") return Friends(game);
    if (order == "gift") {
        OpenFriends(game);
        game.Click(FirstFriendRow(game) + "/gold_btn");
        Settle(game);
        return std::to_string(self::player->social_golds_size());
    }
    if (order == "collect") {
        OpenFriends(game);
        game.Click(kFriends + "friend_panel/gift_btn");
        game.Click(kFriends + "gift_panel/get_gift_btn");
        Settle(game);
        // Hides the panel directly, without a click, so that it does not stay over the screens
        // that the next order uses. The answer is the player's whole gold, not the amount
        // collected.
        GUIRoot::HideGUI("GainPanel", true);
        return std::to_string(self::player->gold());
    }
    if (order == "say") {
        OpenFriends(game);
        const std::string row = FirstFriendRow(game);
        // A chat that is already open is used as it stands, without another click on the row.
        if (!game.IsShown(kFriends + "chat_panel")) game.Click(row);
        game.Type(kFriends + "chat_panel/chat_input", argument);
        game.Click(kFriends + "chat_panel/send_btn");
        Settle(game);
        return "sent";
    }
    if (order == "unread") {
        ToHall(game);
        return std::to_string(self::unread_msg_num);
    }
    if (order == "lines") {
        OpenFriends(game);
        game.Click(FirstFriendRow(game));
        std::string lines;
        const Ref<Object> view = game.Find(kFriends + "chat_panel/chat_view");
        for (const Ref<Object>& line : view->children()) {
            // The bar marks where a line starts, as the text may hold blanks: "Hi" and "Snow?"
            // give " |Hi |Snow?".
            if (line->active()) lines += " |" + line->Get<Label>("text").text();
        }
        return lines;
    }
    if (order == "block") {
        OpenFriends(game);
        kez::player_t other;
        const std::string row = FirstFriendRow(game);
        // The GUID is what follows the last slash: "FriendPanel/social_view/42" gives 42. It is
        // the only field set on the record handed to AddPlayerBlack, which is called directly
        // instead of through a button.
        other.set_guid(std::stoull(row.substr(row.rfind('/') + 1)));
        FriendPanel::AddPlayerBlack(other);
        Settle(game);
        return std::to_string(self::black_guids.size());
    }
    if (order == "world" || order == "horn") {
        OpenChat(game);
        const std::string input = "ChatPanel/main_panel/Anchor_bottom_left/input_panel/";
        // Both counts are taken before anything is sent, as the waits below look for a change
        // against them: fewer horns mean that the horn was taken, and more messages that a line
        // came in. Another player's line arriving in between would end the second wait as well.
        const size_t heard = NoticePanel::Instance->GetMsg().size();
        const int horns = self::get_item_num(rules::kHornItem);
        if (order == "world") {
            game.Type(input + "chat_input", argument);
            game.Click(input + "send_btn");
        } else {
            game.Click(input + "horn_btn");
            game.Type("ChatPanel/main_panel/horn_panel/horn_input", argument);
            game.Click("ChatPanel/main_panel/horn_panel/horn_send_btn");
            game.WaitUntil("the horn to be taken",
                           [&] { return self::get_item_num(rules::kHornItem) < horns; });
        }
        game.WaitUntil("the line to come back",
                       [&] { return NoticePanel::Instance->GetMsg().size() > heard; });
        // Answers with the horns left for both orders, so the asker can see that a world line
        // costs none: with 2 in the bag, "world: 2", and after one is spent, "horn: 1".
        return std::to_string(self::get_item_num(rules::kHornItem));
    }
    if (order == "heard") {
        std::string heard;
        for (const chat_msg& line : NoticePanel::Instance->GetMsg())
            heard += fmt::format(" |{}:{}", line.data.type(), line.data.text());
        return heard;
    }
    if (order == "mail") {
        ToHall(game);
        game.Click(test::InHall(test::hall_button::kMail));
        game.Wait("MailPanel/mail_panel");
        Settle(game);
        const Ref<Object> content = game.Find("MailPanel/mail_panel/mail_view/content");
        for (const Ref<Object>& row : content->children()) {
            if (!row->active()) continue;
            game.Click("MailPanel/mail_panel/mail_view/content/" + row->name());
            Settle(game);
            game.Click("MailPanel/detail_panel/get_btn");
            Settle(game);
            // Only the first active row is opened. Leaving the loop here also avoids walking on
            // through children that the collected mail may have changed.
            break;
        }
        // Read between the two steps, so that the answer tells them apart: from 0 gold, a first
        // mail of 100 and others worth 50 give "100 150".
        const int first = self::player->gold();
        GUIRoot::HideGUI("GainPanel", true);
        game.Click("MailPanel/mail_panel/get_all_btn");
        game.Click("SelectPanel/double_panel/yes");
        Settle(game);
        return fmt::format("{} {}", first, self::player->gold());
    }
    if (order == "team") {
        ToHall(game);
        steps::FormTeam(game);
        return "formed";
    }
    // This order and those for members, chat and start do not go by way of ToHall, which would
    // close the team screen that they work on.
    if (order == "invite") return "invited " + steps::Invite(game, argument);
    if (order == "join") {
        ToHall(game);
        steps::AcceptInvitation(game);
        return "joined";
    }
    if (order == "members") return fmt::format("{}", fmt::join(steps::TeamMembers(game), ", "));
    if (order == "teamsay") {
        steps::SayToTeam(game, argument);
        return "sent";
    }
    if (order == "teamheard") return steps::TeamLine(game);
    if (order == "start") {
        steps::StartMatch(game);
        return "started";
    }
    if (order == "fight") return Fight(game);
    if (order == "board") return FriendsOnTheBoard(game);
    if (order == "wallet") {
        return fmt::format("gold {} exp {} cup {} battles {}", self::player->gold(), self::player->exp(),
                           self::player->cup(), self::player->battle_num());
    }
    // An order that is not known is answered too, so the asker is not left waiting for a line.
    return "unknown";
}

}  // namespace

int main(int argc, char** argv) try {
    app::Options options{.display = app::Display::kOffScreen};
    CLI::App command_line(
        "A client of Glimmock that makes friends, chats, reads mail and fights in a team off screen.");
    command_line.footer(kHelp);
    app::AddOptions(command_line, options);
    command_line.get_option("--data-dir")->required();
    CLI11_PARSE(command_line, argc, argv);

    Driver game(options);
    game.Wait("HallPanel");
    game.WaitGone("LoadPanel");
    // The asker learns the name and the GUID here, the two things that another client's search
    // order needs to find this player.
    std::cout << "in the hall as " << self::player->name() << " " << self::guid << std::endl;
    for (std::string line;;) {
        // Pushes from the server are taken in between orders too, in real time: an invitation lasts thirty
        // seconds of the game's clock, which must not run out before the order to accept it comes.
        pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
        if (poll(&input, 1, kIdleFrameMs) <= 0) {
            game.Step();
            continue;
        }
        // The end of input is the normal way to stop: the loop ends and the program reports
        // success.
        if (!std::getline(std::cin, line)) break;
        const auto blank = line.find(' ');
        // The split is at the first blank, so the argument keeps its own: "say Hi there" gives
        // "say" and "Hi there". Without a blank the whole line is the order and the argument is
        // empty.
        const std::string order = line.substr(0, blank);
        const std::string argument = blank == std::string::npos ? "" : line.substr(blank + 1);
        std::cout << order << ": " << Obey(game, order, argument) << std::endl;
    }
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::cerr << "glimmock-social-bot: " << error.what() << '\n';
    return EXIT_FAILURE;
}
