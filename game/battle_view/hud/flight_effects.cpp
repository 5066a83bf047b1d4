/*
 * Stages the flights that accompany a skill swap, a spent talent point, a skill pick-up, a picked
 * talent and gained experience. Each method takes icons from the FlightPlayer, gives them a curve
 * in the effect layer's space and hands over a task to run on landing. What the player sees
 * change, such as a full wheel or a moving bar, mostly waits in that task, so the display follows
 * the flight. End points are fixed at the start and do not follow a moving target.
 */
#include "game/battle_view/hud/flight_effects.h"

#include "engine/core/parse_number.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/battle_view/hud/exp_bar.h"
#include "game/battle_view/hud/flight_player.h"
#include "game/battle_view/hud/skill_buttons.h"
#include "game/battle_view/hud/talent_balls.h"
#include "game/battle_view/hud/talents.h"
#include "game/battle_view/scene/battle_scene.h"
#include "game/data/tables/config.h"
#include "game/shell/map_manager.h"
#include "game/shell/prelude.h"

namespace game {
namespace {

constexpr int kSparks = 3;
// How far the box for the swap's control points reaches past its ends, in both directions.
constexpr float kSwapDetour = 100;
constexpr double kFlashSeconds = 0.5;
constexpr float kFlightSeconds = 0.5f;
constexpr float kTalentPointSeconds = 1;
constexpr int kTopPassiveLevel = 3;
constexpr Vec3 kToChest{0, 50, 0};
/// Where flights end that land on the bar or among the balls.
constexpr float kLandingDepth = 2;

// The local player has to exist; the callers check this or leave it to their own caller.
Vec3 PlayerOnScreen() {
    return LuaHelper::GetMapManager()->WorldToScreenPoint(Battle::scene().PositionOf(*BattlePlayers::me));
}

/// A flight from `from` to `to` whose curve wanders within the box between them.
single_path Between(resource_info& icon, const Vec3& from, const Vec3& to, float seconds = kFlightSeconds) {
    // The path keeps a pointer to the icon, which has to stay in place until the flight ends.
    single_path path{.st_p = from, .ed_p = to, .total_t = seconds, .dt = &icon};
    FlightPlayer::DrawControlPoints(path, {from.x, to.x}, {from.y, to.y});
    return path;
}

task_unit Task(std::function<void(task_unit&)> execute) { return {.execute = std::move(execute)}; }

}  // namespace

FlightEffects::FlightEffects(BattlePanel& hud, FlightPlayer& player, SkillButtons& buttons, ExpBar& exp_bar,
                             TalentBalls& balls)
    : hud_(hud),
      player_(player),
      buttons_(buttons),
      exp_bar_(exp_bar),
      balls_(balls),
      spare_panel_(hud.Child("bottomright/thskill")),
      jskill_panel_(hud.Child("bottomright/jskill")),
      jskill_2_panel_(hud.Child("bottomright/jskill_2")) {
    hud.AddButtonEvent(spare_panel_, "click");
}

void FlightEffects::ReplaceSkill() {
    if (!BattlePlayers::me) return;
    // A second click during the flight would start another swap, so the slot stops taking hits
    // until the sparks land.
    spare_panel_->Get<HitCircle>().SetEnabled(false);
    resource_info& flash = player_.get_type_obj(FlightIcon::kFlash);
    player_.Place(flash, player_.HudPoint(*spare_panel_));
    player_.AddDelay(flash, kFlashSeconds);

    effect_path sparks{.isMulti = true};
    for (int i = 0; i < kSparks; ++i) {
        resource_info& spark = player_.get_type_obj(FlightIcon::kSpark);
        const Vec3 from = player_.HudPoint(*spare_panel_);
        player_.Place(spark, from);
        const Vec3 to = player_.HudPoint(*jskill_panel_);
        single_path path{.st_p = from, .ed_p = to, .total_t = kFlightSeconds, .dt = &spark};
        // With from.x at 100 and to.x at 400, the control points fall anywhere from 0 to 500, so
        // the three sparks spread out.
        FlightPlayer::DrawControlPoints(path, {from.x - kSwapDetour, to.x + kSwapDetour},
                                        {from.y - kSwapDetour, to.y + kSwapDetour});
        sparks.ms_path.push_back(path);
    }
    // The sparks form one path, so this task runs once, after the last of them, and one swap is
    // sent rather than three.
    player_.AddPath(std::move(sparks), Task([this](task_unit&) {
                        if (spare_panel_->active()) {
                            // The slot is hidden before it takes hits again, so that it is ready
                            // for the next time it is shown.
                            spare_panel_->SetActive(false);
                            spare_panel_->Get<HitCircle>().SetEnabled(true);
                        }
                        Battle::send_change_skill();
                    }));
}

void FlightEffects::AddPassSkPoint(const Object& control) {
    hud_.PlaySound("click");
    const std::optional<int> id = engine::TryParseNumber<int>(control.name());
    // A control whose name is not a number, or not a known talent's, gives the click sound and
    // nothing more.
    if (!id || !Config::get_t_talent(*id) || !BattlePlayers::me) return;
    // A talent at level 3 takes no further point, so no request goes out.
    if (TalentLevel(BattlePlayers::me->player, *id) == kTopPassiveLevel) return;

    // Unlike the skill swap, the request goes out at once; the flight is for show.
    Battle::send_talent(*id);
    const Vec3 from = player_.HudPoint(control);
    resource_info& flash = player_.get_type_obj(FlightIcon::kFlash);
    player_.Place(flash, from);
    player_.AddDelay(flash, kFlashSeconds);

    const Vec3 to = PlayerOnScreen() + kToChest;
    effect_path sparks{.isMulti = true};
    for (int i = 0; i < kSparks; ++i)
        sparks.ms_path.push_back(
            Between(player_.get_type_obj(FlightIcon::kSpark), from, to, kTalentPointSeconds));
    player_.AddPath(std::move(sparks), Task([](task_unit&) {
                        // The player is looked up again, as he may be gone a second after
                        // take-off.
                        if (BattlePlayers::me)
                            Battle::scene().Attach(*BattlePlayers::me, kAttachPoint, "Unit_buff_addSkill");
                    }));
}

void FlightEffects::AddMainSkill(int ps) {
    if (!BattlePlayers::me) return;
    // The wheel is emptied at take-off, so that for wheel 1 the landing spark is seen to fill it.
    buttons_.EmptyWheel();
    const Object& wheel = ps == 2 ? *jskill_2_panel_ : *jskill_panel_;
    const Vec3 from = PlayerOnScreen() + kToChest;
    resource_info& spark = player_.get_type_obj(FlightIcon::kSpark);
    player_.AddPath({.s_path = Between(spark, from, player_.HudPoint(wheel))}, Task([this, ps](task_unit&) {
                        if (ps == 1) buttons_.FillWheel();
                    }));
}

void FlightEffects::TalentFly(int talent_id, const Object& card) {
    // The levels are copied at take-off and the same copy picks the slot and is shown on landing,
    // so the ball appears where the card flew to, even if the levels change on the way.
    // BattlePanel::TalentFly has checked that the local player exists.
    const TalentLevels owned = OwnedTalents(BattlePlayers::me->player);
    resource_info& flyer = player_.get_type_obj(FlightIcon::kTalent);
    const Vec3 from = player_.HudPoint(card);
    player_.Place(flyer, from);
    Vec3 slot = player_.HudPoint(balls_.row(), balls_.SlotOf(owned, talent_id));
    slot.z = kLandingDepth;
    player_.AddPath({.s_path = Between(flyer, from, slot)},
                    Task([this, owned](task_unit&) { balls_.Show(owned); }));
}

void FlightEffects::PickUpAnimation(double s, double t, bool exp_bar) {
    // Without an orb the bar sets off at once and does not glow.
    if (!exp_bar) return exp_bar_.Gain(s, t, false);
    resource_info& orb = player_.get_type_obj(FlightIcon::kOrb);
    // The orb aims at the end of the fill as it stands now, not where the gain will take it.
    Vec3 edge = player_.HudPoint(exp_bar_.object(), exp_bar_.FillEdge());
    edge.z = kLandingDepth;
    const Vec3 from = PlayerOnScreen() + Vec3(0, 0, kLandingDepth);
    task_unit landing = Task([this](task_unit& task) {
        // A player who died while the orb was flying gets no gain on the bar; it halts where it
        // is.
        if (BattlePlayers::me->is_die) {
            exp_bar_.Stop();
        } else {
            exp_bar_.Gain(task.s, task.t, true);
        }
    });
    // The task carries both positions, and FlightPlayer::Complete passes it to its own function,
    // which reads them there.
    landing.s = s;
    landing.t = t;
    player_.AddPath({.s_path = Between(orb, from, edge)}, std::move(landing));
}

}  // namespace game
