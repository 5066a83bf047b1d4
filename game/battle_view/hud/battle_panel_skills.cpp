// BattlePanel's share of skills, experience, talents, flights and states.

#include "game/battle/battle_players.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/battle_view/hud/exp_bar.h"
#include "game/battle_view/hud/flight_effects.h"
#include "game/battle_view/hud/flight_player.h"
#include "game/battle_view/hud/skill_buttons.h"
#include "game/battle_view/hud/state_icons.h"
#include "game/battle_view/hud/talent_balls.h"
#include "game/battle_view/hud/talent_page.h"
#include "game/battle_view/hud/talent_roll.h"

namespace game {

void BattlePanel::InitSkills() {
    flights_ = std::make_unique<FlightPlayer>(Child("bottomleft/effectpanel"), *pool_);
    skill_buttons_ = std::make_unique<SkillButtons>(*this, *flights_);
    exp_bar_ = std::make_unique<ExpBar>(Child("bottomleft/exp"), Get<Label>("bottomleft/level/text"));
    talent_roll_ = std::make_unique<TalentRoll>(*this);
    talent_balls_ = std::make_unique<TalentBalls>(*this);
    talent_page_ = std::make_unique<TalentPage>(*this);
    state_icons_ = std::make_unique<StateIcons>(object());
    flight_effects_ =
        std::make_unique<FlightEffects>(*this, *flights_, *skill_buttons_, *exp_bar_, *talent_balls_);
}

void BattlePanel::ResetGrowth() {
    const BattleAnimalPlayer& me = *BattlePlayers::me;
    talent_balls_->Show(OwnedTalents(me.player));
    if (me.player.talent_point < 1) {
        HideTalentPanel();
    } else {
        ShowTalentPanel();
    }
    exp_bar_->Reset(me.player.level, me.get_exp_per());
}

void BattlePanel::ShowTalentPanel() {
    // Points are offered once the replay is over, if it has left any.
    if (!IsCatchingUp()) talent_roll_->ShowTalentPanel();
}

void BattlePanel::HideTalentPanel() { talent_roll_->HideTalentPanel(); }

void BattlePanel::LiftTalentPanel(float height) { talent_roll_->Lift(height); }

void BattlePanel::HideTalentPage() {
    talent_page_->CloseTalentDetailInfo();
    SetActive("JsDesPanel", false);
}

void BattlePanel::TalentFly(int change_talent_id) {
    if (!BattlePlayers::me) return;
    if (const Ref<Object> card = talent_roll_->TakePick(change_talent_id)) {
        flight_effects_->TalentFly(change_talent_id, *card);
    }
}

void BattlePanel::AddPassSkPoint(const Object& control) { flight_effects_->AddPassSkPoint(control); }

resource_info& BattlePanel::get_type_obj(FlightIcon type) { return flights_->get_type_obj(type); }

void BattlePanel::remove_type_obj(resource_info& icon) { FlightPlayer::remove_type_obj(icon); }

void BattlePanel::Animation() { flights_->Animation(); }

void BattlePanel::AddMainSkill(int ps) {
    // A replay would keep a spark for every pick-up of the battle so far, and let them all fly at its end.
    if (!IsCatchingUp()) return flight_effects_->AddMainSkill(ps);
    if (BattlePlayers::me && ps == 1) skill_buttons_->FillWheel();
}

void BattlePanel::PickUpAnimation(double s, double t, bool exp_bar) {
    if (!BattlePlayers::me) return;
    // A replay would store up an orb for every gain of the battle so far, and let them all fly at its end.
    if (BattlePlayers::jiasu)
        return exp_bar_->Reset(BattlePlayers::me->player.level, BattlePlayers::me->get_exp_per());
    flight_effects_->PickUpAnimation(s, t, exp_bar);
}

void BattlePanel::UnNormalState(int buff_id) { state_icons_->UnNormalState(buff_id); }

void BattlePanel::zhimang(const BattleAnimalPlayer& bp, bool flag) { state_icons_->zhimang(bp, flag); }

}  // namespace game
