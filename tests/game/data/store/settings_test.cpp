/*
 * Checks what the store keeps on the device and what it takes from downloaded JSON. The fixture
 * plays an app restart by reopening the device on the same folder and running the launch resets,
 * so whatever a test still finds afterwards was read from disk.
 */
#include <gmock/gmock.h>

#include "engine/core/image.h"
#include "engine/core/launch_resets.h"
#include "engine/io/device.h"
#include "game/data/self.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/share_manager.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_test.h"

namespace game {
namespace {

engine::io::HttpResponse Download(std::string body) { return {.status = 200, .body = std::move(body)}; }

class StoreOnDevice : public test::WorldTest {
protected:
    StoreOnDevice() { Relaunch(); }

    void Relaunch() {
        // The old device is closed before a new one opens the same folder. The resets then wipe
        // the static state, which would otherwise hide a setting that was never saved.
        device_.reset();
        device_.emplace(engine::io::DeviceOptions{.data_dir = folder_.path()});
        engine::LaunchResets::RunAll();
    }

    // Declared before device_, so the folder outlives the device that uses it.
    test::TempFolder folder_;
    std::optional<engine::io::Device> device_;
};

TEST_F(StoreOnDevice, SettingsSurviveARelaunchAndADamagedOneKeepsItsDefault) {
    self::mus_volum = 0;
    self::quality = 2;
    self::save_set();
    // Written after save_set, which would overwrite it. Text where a number belongs makes the
    // volume fall back to 1.
    device_->settings().SetString("eff_volum", "loud");
    device_->settings().SetInt("77_total_unread_num", 4);

    Relaunch();
    self::player = std::make_shared<kez::player_t>();
    // The unread count is stored under the player's guid, so the player must be set before
    // load_set.
    self::player->set_guid(77);
    self::load_set();
    EXPECT_EQ(self::mus_volum, 0);
    EXPECT_EQ(self::quality, 2);
    EXPECT_EQ(self::eff_volum, 1);
    EXPECT_EQ(self::unread_msg_num, 4);

    // Nothing kept for this player: the count stays as the session's sums left it, below zero as they can.
    self::player->set_guid(78);
    self::unread_msg_num = -2;
    self::load_set();
    EXPECT_EQ(self::unread_msg_num, -2);
}

TEST_F(StoreOnDevice, RemembersTheHighestNoticeReadButNeverTheFirstListed) {
    constexpr auto kNotices = R"([{"id": 99}, {"id": "15", "title": "Snow"}, {"id": 12}, 7])";
    self::load_gongao(Download(R"({"id": 1})"));
    EXPECT_EQ(self::load_gonggao_state, 0);
    self::load_gongao(Download(kNotices));
    EXPECT_EQ(self::get_gonggao(15)->at("title"), "Snow");
    // 99 is listed first and 50 not at all, so neither counts, and reading 12 after 15 does not
    // lower the maximum.
    for (const int id : {99, 15, 12, 50}) self::read_gonggao(id);

    Relaunch();
    self::load_gongao(Download(kNotices));
    EXPECT_EQ(self::max_gonggao_id, 15);
}

TEST_F(StoreOnDevice, BuildsThePersonalShareLinkAndIgnoresMalformedReplies) {
    // Needed before the download, as the link ends in an id made from this guid.
    self::guid = "1000001";
    for (const char* reply : {"", "{", "[]", R"({"share_url": []})", R"({"share_url": 3})"}) {
        self::load_share(Download(reply));
        EXPECT_EQ(self::share_url, "") << reply;
        EXPECT_FALSE(self::ReadShareText(reply)) << reply;
    }
    self::load_share(Download(R"({"share_url": ["http://localhost/s/"]})"));
    EXPECT_EQ(self::share_url, "http://localhost/s/" + ShareManager::GetShareID(self::guid));
    ASSERT_TRUE(self::share_code);
    EXPECT_EQ(self::share_code->width, 512);

    EXPECT_TRUE(self::ReadShareText(R"({"common": {"title": "Play", "desc": "with me"}})"));
    EXPECT_EQ(self::share_text.at("common").at("desc"), "with me");
}

}  // namespace
}  // namespace game
