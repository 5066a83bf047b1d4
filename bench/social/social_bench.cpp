// The social screens at 1280x720: opening a full friend list, and the world chat under a stream of lines.

#include <fmt/core.h>

#include "bench/screens/screen_frames.h"
#include "bench/support/report.h"
#include "game/data/self.h"
#include "game/net/proto/chat.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "tests/driver/driver.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/server_push.h"
#include "tests/driver/social_scene.h"
#include "tests/driver/tap.h"
#include "tests/support/temp_folder.h"

namespace {

using test::Driver;

constexpr int kFriends = 50;
constexpr int kBlocked = 50;
constexpr int kOpenings = 7;
constexpr int kLines = 1000;
// A line falls due every 0.05 s of game time, so the thousand lines spread over about 50 s.
constexpr double kLinesPerSecond = 20;

/// From the tap on the hall's button to the first frame drawn with the list.
double FriendPanelOpenMilliseconds(Driver& game) {
    // The friends and blocked players are made on the server before the first opening, outside the
    // clock.
    test::SocialScene scene(game.application().server());
    const uint64_t me = game::self::player->guid();
    for (int i = 0; i < kFriends; ++i) scene.Befriend(me, scene.AddPlayer(fmt::format("Friend{:02}", i)));
    for (int i = 0; i < kBlocked; ++i) scene.Block(me, scene.AddPlayer(fmt::format("Blocked{:02}", i)));
    std::vector<double> openings;
    for (int i = 0; i < kOpenings; ++i) {
        const std::string button = test::InHall(test::hall_button::kFriends);
        // The round before ended with a click on the back button, so the hall has to be showing
        // again before its button can be found.
        game.WaitUntil("the hall", [&] { return game.IsShown(button); });
        game.StepSeconds(0.5f);
        // The clock starts just after the tap, so finding the button's pixel is not counted.
        test::Tap(game.PixelOf(button));
        openings.push_back(bench::Milliseconds([&] {
            // The condition draws a frame and only then looks for the list, so the time always
            // includes at least one drawn frame, and every frame drawn while the list is still on
            // its way.
            game.WaitUntil("the friend list", [&] {
                bench::DrawnFrame(game);
                return game.IsShown("FriendPanel/friend_panel");
            });
        }));
        game.Click("BackPanel/Anchor_top_left/top_left_panel/back_btn");
    }
    return bench::Percentile(openings, 50);
}

double WorldChatFrameMilliseconds(Driver& game) {
    game.Click(test::InHall(test::hall_button::kChat));
    game.Wait("ChatPanel/main_panel");
    game.StepSeconds(1);
    std::vector<double> frames;
    double due = 0;
    // `frame` counts every pass but `sent` only the lines pushed, so the loop ends with the frame
    // that draws the last line. Frames in which no line is due are timed too and count towards the
    // percentile.
    for (int sent = 0, frame = 0; sent < kLines; ++frame) {
        frames.push_back(bench::Milliseconds([&] {
            for (; sent < kLines && due <= frame * Driver::kFrame; ++sent, due += 1 / kLinesPerSecond) {
                // Seven senders take turns, and every fiftieth line has type 1, which makes 20 of
                // the thousand.
                test::Push<protocol::game::smsg_chat>(
                    game::opclient_t::SMSG_CHAT,
                    fmt::format("player_guid: {} player_name: 'Wren' sex: 1 level: 7 time: 0 type: {} "
                                "text: 'Line {} of the storm, with a [#2] and some [ffc83d]colour[-]'",
                                1000 + sent % 7, sent % 50 == 0 ? 1 : 0, sent));
            }
            bench::DrawnFrame(game);
        }));
    }
    return bench::Percentile(frames, 99);
}

}  // namespace

int main() {
    const test::TempFolder data;
    Driver game(bench::ScreenOptions(data));
    bench::ReachHall(game);
    // Goes first because it ends by going back from the friend list, and the chat is opened from
    // the hall.
    bench::Report("friend_panel_open_ms", FriendPanelOpenMilliseconds(game), "ms");
    bench::Report("world_chat_frame_ms", WorldChatFrameMilliseconds(game), "ms");
}
