/*
 * Passes the world's events on to the battle panel. Each method names a `BattlePanel` member and
 * hands it with the arguments to `Tell`, which finds the current panel and makes the call under a
 * guard. Nothing is stored here, and no result comes back to the world.
 */
#include "game/battle_view/control/hud_feed.h"

#include "engine/core/guard.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"

namespace game {
namespace {

/// These calls come in the middle of a frame, which must be played to its end whatever the display does.
template <class Method, class... Args>
void Tell(Method method, Args&&... args) {
    // Looked up at each call, as the panel may not exist yet or may be gone. An event that finds
    // none is dropped, not kept for later.
    BattlePanel* hud = Battle::battle_panel.get();
    if (hud) engine::Guard("the battle's display", [&] { (hud->*method)(args...); });
}

}  // namespace

// The panel's call is guarded and comes first; the scene must then be cleared by naming the base,
// because this override replaces its version.
void HudFeed::WorldCleared() {
    Tell(&BattlePanel::clear_min_pro);
    BattleScene::WorldCleared();
}

void HudFeed::add_min_pro(BattleAnimalPlayer& bp) { Tell(&BattlePanel::add_min_pro, bp); }

void HudFeed::add_monster_min_pro(BattleAnimalMonster& bp) { Tell(&BattlePanel::add_monster_min_pro, bp); }

void HudFeed::add_min_boss_pro(BattleAnimalBoss& bp) { Tell(&BattlePanel::add_min_boss_pro, bp); }

void HudFeed::del_min_pro(const std::string& guid) { Tell(&BattlePanel::del_min_pro, guid); }

void HudFeed::refresh_self_teamer_info() { Tell(&BattlePanel::refresh_self_teamer_info); }

void HudFeed::add_text(BattleAnimal& bp, const std::string& text, FloatingText style) {
    Tell(&BattlePanel::add_text, bp, text, style);
}

void HudFeed::show_kill(BattleAnimal& victim, BattleAnimal& killer, int streak) {
    Tell(&BattlePanel::show_kill, victim, killer, streak);
}

void HudFeed::show_boss_tips(const std::string& text, int seconds, bool sound) {
    Tell(&BattlePanel::show_boss_tips, text, seconds, sound);
}

void HudFeed::ShowBattleInsideMsg(BattleAnimalPlayer& sender, const t_battle_msg& row) {
    Tell(&BattlePanel::ShowBattleInsideMsg, sender, row);
}

void HudFeed::InitBattlePanel() { Tell(&BattlePanel::InitBattlePanel); }

// The killer comes as a pointer and is handed on as it is, null included.
void HudFeed::show_die(BattleAnimal* killer) { Tell(&BattlePanel::show_die, killer); }

void HudFeed::fuhuoInit() { Tell(&BattlePanel::fuhuoInit); }

void HudFeed::zhimang(BattleAnimalPlayer& bp, bool on) { Tell(&BattlePanel::zhimang, bp, on); }

void HudFeed::ShowTalentPanel() { Tell(&BattlePanel::ShowTalentPanel); }

void HudFeed::TalentFly(int talent_id) { Tell(&BattlePanel::TalentFly, talent_id); }

void HudFeed::UnNormalState(int buff_id) { Tell(&BattlePanel::UnNormalState, buff_id); }

void HudFeed::AddMainSkill(int position) { Tell(&BattlePanel::AddMainSkill, position); }

// The player is not passed on: the panel learns only the two amounts and the flag.
void HudFeed::PickUpAnimation(const BattleAnimalPlayer&, double from, double to, bool bar) {
    Tell(&BattlePanel::PickUpAnimation, from, to, bar);
}

}  // namespace game
