/*
 * Applies single orders to units: moving, stopping, aiming, charging, spending talent points,
 * sending team messages and changing into a snowman. The orders write straight to the unit's
 * record, and the frame-by-frame code acts on what they leave there. The view is told only where
 * something must be shown.
 */
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {

void BattlePlayers::Move1(BattleAnimal& bp, int r) {
    // Reverses the heading in the same state in which AimOf reverses a release.
    bp.animal.r = BattleOperation::checkr(bp.attr->is_hunluan() ? r + 180 : r);
    bp.animal.r_py = 0;
    bp.animal.is_move = true;
}

void BattlePlayers::Stop1(BattleAnimal& bp, int r) {
    battle_unit& unit = bp.animal;
    // A running release dictates the heading: stopping at 40 during a release towards 90 leaves
    // the unit at 90.
    unit.r = unit.re_state > release_phase::kIdle ? unit.re_r : BattleOperation::checkr(r);
    unit.r_py = 0;
    unit.is_move = false;
}

void BattlePlayers::Attackr1(BattleAnimal& bp, int r) { bp.animal.attackr = r; }

void BattlePlayers::PreRelease1(BattleAnimalPlayer& bp, int state) {
    bp.player.re_pre = state;
    // Charging starts from zero with every change of state; a throw already released keeps its own
    // copy.
    bp.player.re_pre_zhen = 0;
}

void BattlePlayers::Talent1(BattleAnimalPlayer& bp, int talent_id) {
    battle_player& player = bp.player;
    const t_talent* talent = Config::get_t_talent(talent_id);
    if (!talent || player.talent_point <= 0) return;

    const std::size_t index = std::ranges::find(player.talent_id, talent_id) - player.talent_id.begin();
    if (index == player.talent_id.size()) {
        player.talent_id.push_back(talent_id);
        // Starts at 0 because the increment below raises old and new talents alike, so a first
        // point gives level 1.
        player.talent_level.push_back(0);
    } else if (player.talent_level[index] >= talent->max_level) {
        return;
    }
    // Paid only after the checks, so an unknown or fully raised talent costs no point.
    --player.talent_point;
    bp.change_talent(talent_id, ++player.talent_level[index]);

    if (!bp.is_local() || player.is_ai != 0) return;
    view().TalentFly(talent_id);
    if (player.talent_point > 0) view().ShowTalentPanel();
}

void BattlePlayers::BattleInsideMsg1(const std::string& guid, int id) {
    const t_battle_msg* message = Config::get_t_battle_msg(id);
    BattleAnimalPlayer* sender = FindPlayer(guid);
    // The message is dropped unless the sender is in the local player's camp.
    if (me && message && sender && sender->player.camp == me->player.camp) {
        view().ShowBattleInsideMsg(*sender, *message);
    }
}

std::string BattlePlayers::SnowmanModel(const BattleAnimalPlayer& bp) {
    return bp.sex() != 0 ? "snowman_f01" : "snowman_m01";
}

void BattlePlayers::MakeXueren(BattleAnimalPlayer& bp, bool flag, bool is_init) {
    bp.player.is_xueren = flag;
    if (flag) {
        view().EnterSnowman(bp, SnowmanModel(bp));
        // Skipped for a player built from a record that already has the form, which addplayer
        // announces with is_init.
        if (!is_init) bp.add_buff(buff_ids::kSnowman);
        view().Attach1(bp, kAttachPoint, "Unit_Release_snowman");
    } else {
        view().LeaveSnowman(bp);
        bp.remove_buff(buff_ids::kSnowman);
        view().Attach1(bp, kAttachPoint, "Unit_die_snowman");
    }
}

}  // namespace game
