/*
 * Captures the hall and what opens from it: battle items, modes, fashion, offers and settings.
 * Messages are handed straight to the handlers of HallPanel::Instance as if a server had sent
 * them. Player state is changed either in the client's self, for the hall that is already open, or
 * in the server's record, which takes another launch to show. Either way the hall has to be
 * launched first.
 */
#include "game/data/self.h"
#include "game/lobby/hall/hall_panel.h"
#include "game/net/proto/chat.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/gui_root.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/notice_board.h"

namespace test {
namespace {

using game::HallPanel;
using game::self;

// Calls the chat handler with a message built here, with no network between. The hall must be
// open, as the call goes through HallPanel::Instance.
void Say(const std::string& name, const std::string& text, int type) {
    protocol::game::smsg_chat chat;
    chat.set_player_name(name);
    chat.set_text(text);
    chat.set_type(type);
    HallPanel::Instance->SMSG_CHAT(chat);
}

TEST_F(Tour, Hall) {
    Driver& game = LaunchToHall();
    Shot("hall_welcome", 0);
    Shot("hall", 3);

    protocol::game::smsg_sys_info info;
    info.set_text("Fresh snow has fallen, and the pond has frozen over.");
    HallPanel::Instance->SMSG_SYS_INFO(info);
    Say("Flint", "Bring mittens!", 1);
    self::post_num = 12;
    self::social_gold = true;
    // The two fields above are plain values, so the hall is told to look at them again.
    HallPanel::ShowTip();
    game.Drag("HallPanel", {-60, 0});
    Shot("hall_busy");

    game.Click(InHall(hall_button::kBattleItems));
    Shot("hall_battle_items");
    game.Click(InHall("item_panel/main_panel/close_btn"));

    game.Click(InHall(hall_button::kPlay));
    Shot("hall_modes", 1);
    game.Click(std::string(kSingleBattleCard) + "/1");
    Shot("hall_mode_detail");
}

TEST_F(Tour, HallFashion) {
    Driver& game = LaunchToHall();
    game.application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        // Slots 1, 2 and 3 get items 101, 201 and 301.
        for (const int slot : {1, 2, 3}) player.set_fashion_on(slot, slot * 100 + 1);
    });
    LaunchToHall();
    Shot("hall_fashion", 4);
}

TEST_F(Tour, HallOffers) {
    Driver& game = LaunchToHall();
    // Counted from the game's own clock, so the time lies twelve days ahead whenever the test
    // runs.
    self::player->set_yue_time(game::TimerManager::now() + 12 * game::kDayMs);
    game.Click(InHall(hall_button::kVip));
    Shot("hall_vip_cards", 3);
    ExpectToastClearOfTitles();
    game.Click(InHall("vip_panel/main_panel/Anchor/vip_close_btn"));

    self::player->set_first_recharge(1);
    HallPanel::Instance->RoleToHall(3);
    Shot("hall_first_recharge", 3);
    ExpectToastClearOfTitles();
}

TEST_F(Tour, Settings) {
    Driver& game = LaunchToHall();
    game.WaitGone("MessagePanel");
    game.Click(InHall(hall_button::kSettings));
    Shot("settings");
    // One word builds the button, the shot and the panel: "mus" gives mus_btn, settings_mus and
    // mus_panel.
    for (const std::string view : {"mus", "quality", "code"}) {
        game.Click(InSettingsMenu(view + "_btn"));
        Shot("settings_" + view);
        game.Click("SetPanel/" + view + "_panel/close_btn");
    }
    // Pressed before the notice below is put up, to show the case without one.
    game.Click(InSettingsMenu("gonggao_btn"));
    game.Wait("MessagePanel");
    Shot("settings_no_notice", 0.5f);
    game::GUIRoot::HideGUI("MessagePanel", true);

    // Held in a named variable, so that it lives past the click and the shot.
    const NoticeBoard board(
        "[FFC83D]Snow day![-]\nThe pond has frozen over, and the yeti is awake.\n\n"
        "[FFC83D]下雪啦！[-]\n池塘结冰了，雪怪也醒了。");
    game.Click(InSettingsMenu("gonggao_btn"));
    game.Wait("SetPanel/gonggao_panel/detail_panel");
    Shot("settings_notice");
    ExpectToastClearOfTitles();
}

}  // namespace
}  // namespace test
