/*
 * Declares the view through which a running world reports what happened. It inherits the drawing
 * of the scene and overrides the calls that concern the panel, so that the world needs to know one
 * object only.
 */
#pragma once

#include "game/battle_view/scene/battle_scene.h"

namespace game {

/// The world's whole view: the scene, and the calls that go on to the heads-up display.
class HudFeed final : public BattleScene {
public:
    // The one override that also calls the base version, since both the scene and the panel hold
    // things of the old world. The others reach the panel alone.
    void WorldCleared() override;

    void add_min_pro(BattleAnimalPlayer& bp) override;
    void add_monster_min_pro(BattleAnimalMonster& bp) override;
    void add_min_boss_pro(BattleAnimalBoss& bp) override;
    void del_min_pro(const std::string& guid) override;
    void refresh_self_teamer_info() override;
    void add_text(BattleAnimal& bp, const std::string& text, FloatingText style) override;
    void show_kill(BattleAnimal& victim, BattleAnimal& killer, int streak) override;
    void show_boss_tips(const std::string& text, int seconds, bool sound) override;
    void ShowBattleInsideMsg(BattleAnimalPlayer& sender, const t_battle_msg& row) override;
    void zhimang(BattleAnimalPlayer& bp, bool on) override;

    void InitBattlePanel() override;
    void show_die(BattleAnimal* killer) override;
    void fuhuoInit() override;
    void ShowTalentPanel() override;
    void TalentFly(int talent_id) override;
    void UnNormalState(int buff_id) override;
    void AddMainSkill(int position) override;
    void PickUpAnimation(const BattleAnimalPlayer& bp, double from, double to, bool bar) override;
};

}  // namespace game
