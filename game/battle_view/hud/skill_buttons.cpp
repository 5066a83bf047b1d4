/*
 * Shows the state of two fixed skill buttons and of the wheel with the picked-up skill, and passes
 * the wheel's key on to the joystick. update_cd works everything out anew from the unit's energy,
 * its cooldown stamps and the current battle frame, so no timer is kept here. The wheel's art is
 * handled apart from its state: EmptyWheel blanks the sprites and FillWheel puts them back, while
 * the refresh mostly switches parts on and off. Prepare swaps pictures in for a moment and
 * restores them afterwards.
 */
#include "game/battle_view/hud/skill_buttons.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/picture_room.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/battle_view/hud/flight_player.h"
#include "game/battle_view/hud/hud_support.h"
#include "game/battle_view/input/joystick.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"

namespace game {
namespace {

/// How much is left, from 1 to 0, of a wait that began at that frame.
float ShareLeft(int since_frame, int duration_ms) {
    // Without a duration there is nothing to wait for, and the division below would have a zero
    // divisor.
    if (duration_ms <= 0) return 0;
    // Frames are turned into milliseconds first: 1000 ms into a wait of 4000 leaves 0.75. The
    // clamp holds a wait long past at 0.
    return engine::Clamp01(1 -
                           static_cast<float>((BattlePlayers::zhen - since_frame) * kFrameMs) / duration_ms);
}

// The table gives the cost in units of POWERUP, while the player's energy is counted in the finer
// units, so the two compare only after this step.
int EnergyFor(const t_skill& row) { return row.cost * BattlePlayers::POWERUP; }

/// The type of the skills that the wheel holds.
constexpr int kPickedUpSkill = 2;
constexpr char kSnowmanFace[] = "sfic_bxr2";

// May give null, which the callers check. The extra levels matter for the cost in RefreshWheel;
// the callers that want just the icon leave them out.
const t_skill* HeldSkill(const battle_player& player, int extra_levels = 0) {
    return Config::get_t_skill(player.skill_id, player.skill_level, extra_levels);
}

}  // namespace

SkillButtons::FixedButton::FixedButton(const Object& button, int skill)
    : skill_id(skill),
      cd(button.Child("cd")),
      cd_sp(button.Get<Sprite>("cd/sp")),
      cd_text(button.Get<Label>("cd/text")),
      power_sp(button.Get<Sprite>("Sprite/pow")),
      cicle(button.Child("Sprite/Sprite")),
      mask(button.Child("Sprite/mask")) {}

SkillButtons::SkillButtons(BattlePanel& hud, FlightPlayer& flights)
    : flights_(flights),
      sskill_(hud.Child("bottomright/sskill"), skill_ids::kSnowman),
      sskill_2_(hud.Child("bottomright/sskill_2"), skill_ids::kSprint),
      sskill_icon_(hud.Get<Sprite>("bottomright/sskill/Sprite/xuerenIcon")),
      sskill_icon_cd_(hud.Get<Sprite>("bottomright/sskill/Sprite/lq")),
      jskill_(hud.Get<Joystick>("bottomright/jskill")),
      jskill_box_(hud.Get<HitCircle>("bottomright/jskill")),
      jskill_cd_(hud.Child("bottomright/jskill/cd")),
      jskill_level_(hud.Get<Sprite>("bottomright/jskill/di/level")),
      jskill_icon_(hud.Get<Sprite>("bottomright/jskill/di/icon")),
      jskill_cicle_(hud.Get<Sprite>("bottomright/jskill/di/Sprite")),
      jskill_mask_(hud.Get<Sprite>("bottomright/jskill/di/mask")) {
    hud.AddButtonEvent("bottomright/sskill", "click");
    hud.AddButtonEvent("bottomright/sskill_2", "click");
}

void SkillButtons::Reset(const BattleAnimalPlayer& me) {
    sskill_icon_cd_->object().SetActive(false);
    CheckSkIcon(me);
    if (const t_skill* row = HeldSkill(me.player)) IconPanel::SetIcon(*jskill_icon_, row->icon);
}

void SkillButtons::update_cd(const BattleAnimalPlayer& me) {
    RefreshWheel(me);
    Refresh(sskill_2_, me, false);
    Refresh(sskill_, me, me.player.is_xueren);
    RefreshSnowman(me);
}

void SkillButtons::Refresh(const FixedButton& button, const BattleAnimalPlayer& me, bool waived) {
    // The fixed skills start from level 1, and only the unit's bonus levels raise them.
    const t_skill* row = Config::get_t_skill(button.skill_id, 1, me.get_skill_level_add(button.skill_id));
    if (!row) return;

    const int cd = row->get_cd(me);
    const std::optional<int> released = me.cooldown_stamp(button.skill_id);
    const float left = released && !waived ? ShareLeft(*released, cd) : 0;
    // The light plays on the refresh where the wait is over but the cooldown face is still up. The
    // next line hides that face, so swapping the two would lose the light.
    if (left == 0 && button.cd->active()) flights_.PlayLightForSkill(*button.cd);
    button.cd->SetActive(left > 0);
    button.cd_sp->SetFillAmount(left);
    const int whole_seconds = cd / 1000;
    // Rounded up, so that a started second still counts: 8000 ms with 0.55 left gives 4.4, shown
    // as 5.
    button.cd_text->SetText(std::to_string(static_cast<int>(std::ceil(left * whole_seconds))));

    const int need = EnergyFor(*row);
    const bool ready = waived || me.player.cost >= need;
    // A skill that costs nothing shows a full gauge, which also avoids dividing by zero.
    button.power_sp->SetFillAmount(need > 0 ? static_cast<float>(me.player.cost) / need : 1);
    button.cicle->SetActive(ready);
    button.mask->SetActive(!ready);
}

void SkillButtons::RefreshSnowman(const BattleAnimalPlayer& me) {
    const bool is_snowman = me.player.is_xueren;
    sskill_icon_cd_->object().SetActive(is_snowman && me.cooldown_stamp(skill_ids::kSnowman));
    // This wait runs from the frame stored in xueren_zhen and lasts as long as the snowman form,
    // unlike the button's own cooldown.
    sskill_icon_cd_->SetFillAmount(ShareLeft(me.player.xueren_zhen, BattlePlayers::SnowmanMs()));
    const char* face = is_snowman ? kSnowmanFace : "sfic_bxr1";
    // The sprite is set only on a change, as this runs with every refresh.
    if (sskill_icon_->sprite_name() != face) sskill_icon_->SetSprite(face);
}

void SkillButtons::RefreshWheel(const BattleAnimalPlayer& me) {
    const bool is_held = me.player.skill_id != 0;
    const t_skill* row = HeldSkill(me.player, me.get_skill_level_add(me.player.skill_id));
    // A held skill without a table row counts as not ready, so the mask stays on it.
    const bool ready = row && me.player.cost >= EnergyFor(*row);
    jskill_box_->SetEnabled(is_held);
    jskill_icon_->object().SetActive(is_held);
    jskill_cicle_->object().SetActive(ready);
    jskill_mask_->object().SetActive(is_held && !ready);
    // Measured against the full store of kEnergyCells cells, not against the skill's cost as on
    // the fixed buttons. Two cells' worth of energy fills 2 / kEnergyCells of it.
    jskill_level_->SetFillAmount(static_cast<float>(me.player.cost) /
                                 (BattlePlayers::POWERUP * kEnergyCells));
    if (!is_held) {
        jskill_level_->object().SetActive(false);
        jskill_cd_->SetActive(false);
        CheckSkIcon(me);
    } else if (row && Battle::is_newplayer_guide) {
        // In the guide the wheel is dressed at each refresh, so it does not depend on FillWheel
        // being called.
        DressWheel(row->icon);
    }
}

void SkillButtons::CheckSkIcon(const BattleAnimalPlayer& me) {
    if (me.player.skill_id < 1 && !jskill_icon_->sprite_name().empty()) jskill_icon_->SetSprite("");
}

void SkillButtons::Prepare() {
    std::vector<std::string> icons;
    for (const auto& [id, levels] : Config::t_skills) {
        for (const auto& [level, row] : levels) {
            // Levels of one skill may differ in icon, so every level is looked at, and each icon
            // is kept once.
            if (row.type == kPickedUpSkill && std::ranges::find(icons, row.icon) == icons.end())
                icons.push_back(row.icon);
        }
    }
    PrepareIcons(*jskill_icon_, icons);
    // The current face is copied before the swap so that it can be put back after the snowman's
    // has been prepared.
    const std::string face = sskill_icon_->sprite_name();
    sskill_icon_->SetSprite(kSnowmanFace);
    engine::ui::PictureRoom::Prepare(sskill_icon_->object());
    sskill_icon_->SetSprite(face);
    // An empty gauge draws nothing.
    const float energy = jskill_level_->fill_amount();
    jskill_level_->SetFillAmount(1);
    engine::ui::PictureRoom::Prepare(jskill_level_->object());
    jskill_level_->SetFillAmount(energy);
}

void SkillButtons::EmptyWheel() {
    // The sprites are blanked rather than the objects hidden, because RefreshWheel switches the
    // objects on again while a skill is held.
    for (const Ref<Sprite>& part : {jskill_icon_, jskill_mask_, jskill_cicle_}) part->SetSprite("");
}

void SkillButtons::FillWheel() {
    // The local player must exist here; only a missing skill row is checked.
    const t_skill* row = HeldSkill(BattlePlayers::me->player);
    if (!row) return;
    DressWheel(row->icon);
    // The skill appears masked at first, and the next RefreshWheel decides by energy whether the
    // mask stays.
    jskill_mask_->object().SetActive(true);
}

void SkillButtons::DressWheel(const std::string& icon) {
    if (jskill_icon_->sprite_name() != icon) IconPanel::SetIcon(*jskill_icon_, icon);
    jskill_mask_->SetSprite("Skills_di_4");
    jskill_cicle_->SetSprite("fight_bg2");
    jskill_level_->object().SetActive(true);
}

void SkillButtons::OnWheelKey(const BattleAnimalPlayer& me, Skillrelease state) {
    using enum Skillrelease;
    // Nothing would let go of an empty wheel, and the next skill picked up would arm itself.
    if (state == None && me.player.skill_id > 0) jskill_->OnPress(true);
    if (state == Fail || state == Die || state == ImmediateRelease) jskill_->OnPress(false);
}

int SkillButtons::get_cd(int skill_id) {
    const BattleAnimalPlayer* me = BattlePlayers::me.get();
    const t_skill* row = me ? me->skill_row(skill_id) : nullptr;
    const int released = row ? me->cooldown_stamp(row->id).value_or(-1) : -1;
    // Here -1 stands for a skill never released or not found, so past this test both `me` and
    // `row` are set. A cooldown of 5000 ms released 2000 ms ago gives 3000; the result goes below
    // 0 once the wait is over, as nothing clamps it.
    return released == -1 ? 0 : row->get_cd(*me) - (BattlePlayers::zhen - released) * kFrameMs;
}

}  // namespace game
