// The lobby at 1280x720 as a player goes round it: what the hall costs while nothing moves, what every screen
// opened once leaves in memory, and whether going round again keeps growing it.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench/screens/screen_frames.h"
#include "bench/support/report.h"
#include "game/data/self.h"
#include "game/lobby/shop/share_mode.h"
#include "game/shell/gui_root.h"
#include "tests/driver/hall_paths.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using game::GUIRoot;
using test::Driver;
using test::InHall;
namespace hall_button = test::hall_button;

constexpr int kGrowthRounds = 10;
constexpr std::chrono::seconds kIdle{30};
/// Enough for a screen to slide in and fill its lists.
constexpr int kFramesPerScreen = 10;
constexpr const char* kBackButton = "BackPanel/Anchor_top_left/top_left_panel/back_btn";

/// A screen of the lobby: how a player opens it, and what shows once it is open.
struct Stop {
    std::function<void(Driver&)> open;
    std::string shown;
};

std::function<void(Driver&)> Press(std::string path) {
    return [path = std::move(path)](Driver& game) { game.Click(path); };
}

std::function<void(Driver&)> Show(std::string panel, game::Params params = {}) {
    return
        [panel = std::move(panel), params = std::move(params)](Driver&) { GUIRoot::ShowGUI(panel, params); };
}

std::vector<Stop> LobbyScreens() {
    return {
        {Press(InHall(hall_button::kFriends)), "FriendPanel/friend_panel"},
        {Press(InHall(hall_button::kChat)), "ChatPanel/main_panel"},
        {Press(InHall(hall_button::kMail)), "MailPanel/mail_panel"},
        {Show("TeamPanel"), "TeamPanel"},
        {Press(InHall(hall_button::kRanks)), "RankPanel/bottom_anchor/self_info"},
        {Show("ZonePanel", {game::self::player, game::self::battle_results}), "ZonePanel/home_panel"},
        {Press(InHall(hall_button::kChests)), "ChestShowPanel"},
        {Show("SignPanel"), "SignPanel/main_panel"},
        {Show("SharePanel", {game::share_mode::kFromSettings}), "SharePanel/main_panel"},
        {Press(InHall(hall_button::kRoles)), "RolePanel/Anchor_right/pack_panel/role_view/content/role_res"},
        {Press(InHall(hall_button::kItems)), "ItemPanel/Anchor_right/pack_panel/item_view/content"},
        {Show("AvatarPanel"), "AvatarPanel/desc_panel"},
        {Press(InHall(hall_button::kTasks)), "LevelTask/daily_task_page"},
        {Press(InHall(hall_button::kAchievements)), "NewAchievePanel"},
        {Press("TopPanel/Anchor_top_left/account_info/cup_btn"), "CupPanel/main_panel"},
        {Show("ShopPanel"), "ShopPanel"},
    };
}

bool InTheHall(Driver& game) { return game.IsShown(InHall(hall_button::kPlay)); }

void Watch(Driver& game, int frames) {
    for (int i = 0; i < frames; ++i) bench::DrawnFrame(game);
}

/// By the screen's way back where it has one, else as its close button would. A screen opened from another
/// goes back to that one first, which has a way back of its own.
void Leave(Driver& game, const Stop& stop) {
    const std::string panel = stop.shown.substr(0, stop.shown.find('/'));
    if (game.IsShown(kBackButton)) {
        game.Click(kBackButton);
        game.WaitGone(panel);
        if (game.IsShown(kBackButton)) game.Click(kBackButton);
    } else {
        GUIRoot::HideGUI(panel, true);
    }
    game.WaitUntil("the hall", [&] { return InTheHall(game) && !game.IsShown(kBackButton); });
}

void Tour(Driver& game) {
    for (const Stop& stop : LobbyScreens()) {
        stop.open(game);
        game.Wait(stop.shown);
        Watch(game, kFramesPerScreen);
        Leave(game, stop);
        Watch(game, kFramesPerScreen);
    }
}

std::chrono::duration<double> ProcessTime() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Idle {
    /// The share of one core that the program takes, every thread counted, while it runs by the real clock.
    double cpu_percent = 0;
    /// The pixels drawn again over the still scene, by frame: unlike the time, they do not depend on what
    /// else the machine runs.
    double box_pixels = 0;
};

Idle WatchIdle(Driver& game) {
    engine::desktop::Platform& platform = game.application().platform();
    const auto work_before = ProcessTime();
    const Clock::time_point start = Clock::now();
    long box_pixels = 0;
    int frames = 0;
    while (Clock::now() - start < kIdle) {
        platform.RunFrame();
        box_pixels += platform.statistics().box_pixels;
        ++frames;
    }
    const std::chrono::duration<double> wall = Clock::now() - start;
    constexpr double kPercent = 100;
    return {.cpu_percent = kPercent * (ProcessTime() - work_before) / wall,
            .box_pixels = static_cast<double>(box_pixels) / std::max(frames, 1)};
}

}  // namespace

int main() {
    const test::TempFolder data;
    Driver game(bench::ScreenOptions(data));
    bench::ReachHall(game);
    game.WaitGone("MessagePanel");
    GUIRoot::HideGUI("SignPanel", true);
    game.WaitUntil("the hall", [&] { return InTheHall(game); });
    Watch(game, kFramesPerScreen);
    const Idle idle = WatchIdle(game);
    bench::Report("hall_idle_cpu_percent", idle.cpu_percent, "%");
    bench::Report("hall_idle_box_pixels", idle.box_pixels, "px");

    Tour(game);
    const double toured = bench::ResidentMegabytes();
    bench::Report("lobby_tour_rss_mb", toured, "MB");
    for (int round = 0; round < kGrowthRounds; ++round) Tour(game);
    bench::Report("rss_growth_mb", bench::ResidentMegabytes() - toured, "MB");
}
