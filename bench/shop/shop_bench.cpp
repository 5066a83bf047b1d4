// The shop's heaviest moments at 1280x720: a page of many rows to its first drawn frame, and the frames of a
// chest's ten-card reveal.

#include "bench/screens/screen_frames.h"
#include "bench/support/report.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/gui_root.h"
#include "tests/driver/driver.h"
#include "tests/support/temp_folder.h"

namespace {

using game::GUIRoot;
using test::Driver;

constexpr int kRows = 40;
constexpr int kFirstExtraRow = 9000;
constexpr int kPageOpenings = 20;
/// The chest whose reveal has ten cards.
constexpr int kTenCardChest = 3;
constexpr float kSecondsPerCard = 1.2f;

void SignIn(Driver& game) { game.Wait("HallPanel/Anchor_bottom_right/right_bottom_panel/online_btn", 60); }

/// Fills the item page to `kRows` with copies of its first row.
void FillItemPage() {
    game::tdic_shop model;
    int listed = 0;
    for (const auto& [id, row] : game::Config::tdic_shopDic) {
        if (row.type != 2) continue;
        model = row;
        ++listed;
    }
    for (int i = listed; i < kRows; ++i) {
        game::tdic_shop& copy = game::Config::tdic_shopDic[kFirstExtraRow + i];
        copy = model;
        copy.id = kFirstExtraRow + i;
    }
}

double ShopPageMilliseconds(Driver& game) {
    // A full screen takes the hall's place.
    GUIRoot::HideGUI("HallPanel", true);
    return bench::OpeningMilliseconds(
        game, kPageOpenings, [] { GUIRoot::ShowGUI("ShopPanel", {1}); },
        [&] {
            GUIRoot::HideGUI("ShopPanel", true);
            GUIRoot::HideGUI("BackPanel", true);
            game.Step(2);
        });
}

/// The unlock of a ten-card chest, already over.
void GiveReadyChest(Driver& game) {
    game.application().server().EditPlayer(game::self::player->guid(), [](kez::player_t& player) {
        player.set_box_ids(0, kTenCardChest);
        player.set_box_open_slot(1);
        player.set_box_open_time(1);
    });
}

double RevealFrameMilliseconds(Driver& game) {
    game.Click("HallPanel/Anchor_top_right/top_right_panel/chest_btn");
    game.Click("ChestShowPanel/main_panel/Scroll View/content/chest_res/1");
    game.Click("ChestPanel/open_panel/open_btn");
    game.WaitGone("MaskPanel");
    std::vector<double> frames;
    const int frames_per_card = static_cast<int>(kSecondsPerCard / Driver::kFrame);
    for (int card = 0; card < 12 && !game.IsShown("GainPanel"); ++card) {
        for (int i = 0; i < frames_per_card; ++i)
            frames.push_back(bench::Milliseconds([&] { bench::DrawnFrame(game); }));
        if (game.IsShown("ChestPanel/bg")) game.Click("ChestPanel/bg");
    }
    if (!game.IsShown("GainPanel")) throw std::runtime_error("the reveal did not end");
    return bench::Percentile(frames, 99);
}

}  // namespace

int main() {
    const test::TempFolder data;
    {
        Driver game(bench::ScreenOptions(data));
        SignIn(game);
        FillItemPage();
        bench::Report("shop_page_ms", ShopPageMilliseconds(game), "ms");
        GiveReadyChest(game);
    }
    Driver game(bench::ScreenOptions(data));
    SignIn(game);
    bench::Report("chest_reveal_frame_ms", RevealFrameMilliseconds(game), "ms");
}
