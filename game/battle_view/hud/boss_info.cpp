/*
 * Shows the boss's health, name, portrait and remaining time, and next to them the timer of the
 * crown buff on the local player. Both displays are worked out afresh from the battle's state on
 * each update, while the boss's name and portrait are written once. The crown's description is
 * filled in at construction and shown while its icon is pressed.
 */
#include "game/battle_view/hud/boss_info.h"

#include <algorithm>

#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/hud_support.h"
#include "game/battle_view/hud/hud_texts.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"

namespace game {
namespace {

constexpr int kCrownItem = 301;

// Milliseconds are cut to whole seconds before the subtraction: with life_t at 120 and 30500 ms
// gone, 120 - 30 leaves 90. An overdue boss shows 0.
int SecondsLeft(const battle_boss& boss, const t_boss_attr& row) {
    return std::max(0, row.life_t - BattlePlayers::MsSince(boss.boss_birth_time) / 1000);
}

int CrownMsLeft(const battle_unit& unit) {
    const auto crown = std::ranges::find(unit.buffs, buff_ids::kBossCrown);
    if (crown == unit.buffs.end()) return 0;
    // The two lists run in parallel, so the buff's index finds its time. That time is when the
    // buff ends: 3000 ms ahead, MsSince gives -3000 and the result is 3000. A buff that has run
    // out gives zero or less.
    return -BattlePlayers::MsSince(unit.buffs_time.at(crown - unit.buffs.begin()));
}

}  // namespace

BossInfo::BossInfo(BattlePanel& hud)
    : boss_info_(hud.Child("topleft/boss_info")), boss_buff_obj_(hud.Child("left/buff")) {
    if (const t_battle_item* crown = Config::get_t_battle_item(kCrownItem)) {
        boss_buff_obj_->Get<Label>("desc/label").SetText(crown->desc);
    }
    // The press arrives at BattlePanel::OnPress, which matches the icon by this name.
    hud.AddButtonEvent(boss_buff_obj_->Child("boss_buff_icon"), "press");
}

void BossInfo::UpdateBossInfo() {
    // The boss is read below only once this has found him active.
    boss_info_->SetActive(BattlePlayers::BossIsActive());
    if (!boss_info_->active()) return;
    const battle_boss& boss = BattlePlayers::Boss->player;
    const int max_hp = BattlePlayers::Boss->attr->max_hp();
    boss_info_->Get<ProgressBar>("hp").SetValue(static_cast<float>(boss.hp) / static_cast<float>(max_hp));
    boss_info_->Get<Label>("hp/num").SetText(fmt::format("{}/{}", boss.hp, max_hp));

    const t_boss_attr* row = Config::get_t_boss_attr(boss.camp);
    if (!row) return;
    boss_info_->Get<Label>("time_label")
        .SetText(Battle::is_newplayer_guide ? "∞" : ClockText(SecondsLeft(boss, *row)));
    // A missing row returns before this, so name and portrait are tried again on a later update.
    if (std::exchange(init_, true)) return;
    boss_info_->Get<Label>("name").SetText(row->name);
    if (const t_role* role = Config::get_t_role(row->role_id)) {
        IconPanel::SetIcon(boss_info_->Get<Sprite>("avatar_inf/avatar"), role->icon);
    }
}

void BossInfo::Prepare() {
    std::vector<std::string> heads;
    for (const auto& [camp, row] : Config::t_boss_attrs) {
        if (const t_role* role = Config::get_t_role(row.role_id)) heads.push_back(role->icon);
    }
    PrepareIcons(boss_info_->Get<Sprite>("avatar_inf/avatar"), heads);
}

// The local player has to exist when this is called.
void BossInfo::XueGuaiBuff() {
    const int ms_left = CrownMsLeft(BattlePlayers::me->animal);
    boss_buff_obj_->SetActive(ms_left > 0);
    const t_battle_buff* row = Config::get_t_battle_buff(buff_ids::kBossCrown);
    if (ms_left <= 0 || !row) return;
    // The mask grows as the buff is used up: of 10000 ms with 2500 left, 0.75 is covered. The
    // label then shows 2, as the seconds are cut.
    const float spent = static_cast<float>(row->time - ms_left) / static_cast<float>(row->time);
    boss_buff_obj_->Get<Sprite>("boss_buff_icon/mask").SetFillAmount(spent);
    boss_buff_obj_->Get<Label>("label").SetText(std::to_string(ms_left / 1000));
}

}  // namespace game
