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
constexpr float kSwapDetour = 100;
constexpr float kTalentPointSeconds = 1;
constexpr int kTopPassiveLevel = 3;
constexpr Vec2 kToChest{0, 50};

Vec2 PlayerOnScreen() {
    return LuaHelper::GetMapManager()->WorldToScreenPoint(Battle::scene().PositionOf(*BattlePlayers::me));
}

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
    hud.OnClick(spare_panel_, [this] { ReplaceSkill(); });
}

void FlightEffects::ReplaceSkill() {
    if (!BattlePlayers::me) return;
    spare_panel_->Get<HitCircle>().SetEnabled(false);
    const Vec2 slot = player_.HudPoint(*spare_panel_);
    player_.Flash(slot);
    const FlightPlayer::Flight sparks{.icon = FlightIcon::kSpark,
                                      .from = slot,
                                      .to = player_.HudPoint(*jskill_panel_),
                                      .count = kSparks,
                                      .detour = kSwapDetour};
    player_.Fly(sparks, [this] {
        if (spare_panel_->active()) {
            spare_panel_->SetActive(false);
            spare_panel_->Get<HitCircle>().SetEnabled(true);
        }
        Battle::send_change_skill();
    });
}

void FlightEffects::AddPassSkPoint(const Object& control) {
    hud_.PlaySound("click");
    const std::optional<int> id = engine::TryParseNumber<int>(control.name());
    if (!id || !Config::get_t_talent(*id) || !BattlePlayers::me) return;
    if (TalentLevel(BattlePlayers::me->player, *id) == kTopPassiveLevel) return;

    Battle::send_talent(*id);
    const Vec2 from = player_.HudPoint(control);
    player_.Flash(from);
    player_.Fly({FlightIcon::kSpark, from, PlayerOnScreen() + kToChest, kTalentPointSeconds, kSparks}, [] {
        if (BattlePlayers::me) Battle::scene().Attach(*BattlePlayers::me, kAttachPoint, "Unit_buff_addSkill");
    });
}

void FlightEffects::AddMainSkill(int ps) {
    if (!BattlePlayers::me) return;
    buttons_.EmptyWheel();
    const Object& wheel = ps == 2 ? *jskill_2_panel_ : *jskill_panel_;
    player_.Fly({FlightIcon::kSpark, PlayerOnScreen() + kToChest, player_.HudPoint(wheel)}, [this, ps] {
        if (ps == 1) buttons_.FillWheel();
    });
}

void FlightEffects::TalentFly(int talent_id, const Object& card) {
    const TalentLevels owned = OwnedTalents(BattlePlayers::me->player);
    const Vec2 slot = player_.HudPoint(balls_.row(), balls_.SlotOf(owned, talent_id));
    player_.Fly({FlightIcon::kTalent, player_.HudPoint(card), slot}, [this, owned] { balls_.Show(owned); });
}

void FlightEffects::PickUpAnimation(double s, double t, bool exp_bar) {
    if (!exp_bar) return exp_bar_.Gain(s, t, false);
    const Vec2 edge = player_.HudPoint(exp_bar_.object(), exp_bar_.FillEdge());
    player_.Fly({FlightIcon::kOrb, PlayerOnScreen(), edge}, [this, s, t] {
        if (BattlePlayers::me->is_die) {
            exp_bar_.Stop();
        } else {
            exp_bar_.Gain(s, t, true);
        }
    });
}

}  // namespace game
