// The player's own screens at 1280x720: how soon the roster and a full bag show their first frame.

#include <fmt/core.h>

#include <vector>

#include "bench/screens/screen_frames.h"
#include "bench/support/report.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/gui_root.h"
#include "tests/driver/driver.h"
#include "tests/support/temp_folder.h"

namespace {

using game::Config;
using game::GUIRoot;
using test::Driver;

constexpr int kOpenings = 15;
constexpr int kBagItems = 200;
constexpr int kFirstExtraItem = 29'000'000;

/// From the request to open the screen to its first drawn frame, the median of several openings.
double OpeningMilliseconds(Driver& game, const std::string& panel) {
    GUIRoot::HideGUI("HallPanel", true);
    const double median = bench::OpeningMilliseconds(
        game, kOpenings, [&] { GUIRoot::ShowGUI(panel, {}); },
        [&] {
            GUIRoot::HideGUI(panel, true);
            GUIRoot::HideGUI("BackPanel", true);
            GUIRoot::ShowGUI("HallPanel", {});
            game.Step(3);
            GUIRoot::HideGUI("HallPanel", true);
        });
    GUIRoot::ShowGUI("HallPanel", {});
    return median;
}

/// The shipped tables with enough further items for the bag to hold `kBagItems` kinds.
void LoadTablesWithManyItems() {
    const game::TableSource shipped = game::PackagedTables();
    Config::Init(Config::kEnglish, [shipped](const std::string& name) {
        std::optional<std::string> text = shipped(name);
        if (name != "t_item" || !text) return text;
        for (int i = 0; i < kBagItems; ++i) {
            *text += fmt::format(
                "{}\tExtra\titem_flurry\t{}\t2001\t1\t\tpickup_flurry_desc\tskill_flurry\t0\t1\t{}\t\t\t\t\n",
                kFirstExtraItem + i, 1 + i % 3, 5 + i % 7);
        }
        return text;
    });
}

}  // namespace

int main() {
    const test::TempFolder data;
    Driver game(bench::ScreenOptions(data));
    bench::ReachHall(game);
    bench::Report("role_roster_open_ms", OpeningMilliseconds(game, "RolePanel"), "ms");

    LoadTablesWithManyItems();
    kez::player_t& player = *game::self::player;
    player.clear_item_id();
    player.clear_item_num();
    for (int i = 0; i < kBagItems; ++i) {
        player.add_item_id(kFirstExtraItem + i);
        player.add_item_num(1 + i % 9);
    }
    bench::Report("bag_open_ms", OpeningMilliseconds(game, "ItemPanel"), "ms");
}
