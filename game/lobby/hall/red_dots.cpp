/*
 * Sets the tip markers on the hall's buttons from self and the player's record. ShowCounts covers
 * the numbered and the plain markers, and RefreshChest the chests alone, so the two have to be
 * called separately.
 */
#include "game/lobby/hall/red_dots.h"

#include <algorithm>

#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/hall/hall_buttons.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/prelude.h"

namespace game {
namespace {

/// Its `time` is the number of wins that fill it.
constexpr int kBattleChest = 201;

bool SlotNeedsAttention(const kez::player_t& player) {
    // A slot being opened decides alone: it calls for attention once box_open_time is reached,
    // whatever the other slots hold.
    if (player.box_open_slot() != 0) return TimerManager::now() >= player.box_open_time();
    const auto& slots = player.box_ids();
    const auto last = std::find_if(slots.rbegin(), slots.rend(), [](int id) { return id != 0; });
    return last != slots.rend() && *last > 0;
}

bool BattleChestIsFull(const kez::player_t& player) {
    const tdic_chest* chest = Config::get_t_chest(kBattleChest);
    return chest && player.box_zd_opened() == 0 && player.box_zd_num() == chest->time;
}

}  // namespace

void RedDots::ShowCounts() const {
    // These run before is_role_show and is_achiv_show are read, so that any change they make to
    // them shows at once.
    self::check_role();
    self::check_achieve();
    ShowCount(hall_button::kRoles, self::is_role_show);
    ShowCount(hall_button::kMail, self::post_num);
    ShowCount(hall_button::kAchievements, self::is_achiv_show);
    ShowCount(hall_button::kTasks, self::check_task_daily_num());
    Show(hall_button::kFriends, self::apply_num > 0 || self::social_gold || self::unread_msg_num > 0);
    Show(hall_button::kVip, false);
    Show(hall_button::kSignIn, self::player->sign_finish() == 0);
}

void RedDots::RefreshChest() const {
    Show(hall_button::kChests, SlotNeedsAttention(*self::player) || BattleChestIsFull(*self::player));
}

// Leaves the number as it is; the next ShowCounts decides anew from is_achiv_show.
void RedDots::AchieveRedSign() const { Show(hall_button::kAchievements, true); }

void RedDots::Show(const char* button, bool shown) const {
    hall_->Child(button).Child("tip").SetActive(shown);
}

void RedDots::ShowCount(const char* button, int count) const {
    Show(button, count > 0);
    hall_->Child(button).Get<Label>("tip/Label").SetText(std::to_string(count));
}

}  // namespace game
