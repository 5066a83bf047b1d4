#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/battle/world_view.h"
#include "game/battle_view/scene/effect_views.h"
#include "game/battle_view/scene/item_views.h"
#include "game/battle_view/scene/unit_view.h"

namespace game {

/// Shows the lockstep world in the 3D scene, and owns every object that this takes. Reach it by
/// `Battle::scene()`.
class BattleScene : public WorldView {
public:
    /// Holds the units' objects, for the widgets that follow them. It is cleared with the world.
    bobjpool& pool() { return pool_; }
    /// Null once the unit has left the world.
    UnitView* ViewOf(const BattleAnimal& bp);
    /// Where the unit's model stands; the point of its record when it has none.
    Vec3 PositionOf(const BattleAnimal& bp);
    /// Empty once the item has been taken.
    Ref<Object> ItemObject(int tid) const { return items_.Find(tid); }
    std::vector<Ref<Object>> EffectObjects() const { return effects_.objects(); }

    void WorldStarted() override { items_.InitGroundEffect(); }
    void WorldCleared() override;
    void AppendSamples() override;
    void RestartSamples() override;
    void Pos() override;
    void ItemPos() override;
    void ShakeCamera(float seconds) override;

    void AddPlayer(const BattleAnimalPlayer& bp, const std::string& weapon, bool enemy_ring) override;
    void AddMonster(const BattleAnimalMonster& bp) override;
    void AddBoss(const BattleAnimalBoss& bp) override;
    void RemoveUnit(const BattleAnimal& bp) override;
    void RemoveEnemyRing(const BattleAnimalPlayer& bp) override;
    void UnitRevived(const BattleAnimal& bp) override;
    void JumpStarted(const BattleAnimal& bp) override;
    void SetScale(const BattleAnimal& bp, double scale) override;
    void SetAlpha(const BattleAnimal& bp, float alpha) override;
    void SetCapeShown(const BattleAnimalPlayer& bp, const std::string& child, bool shown) override;
    void EnterSnowman(const BattleAnimalPlayer& bp, const std::string& model) override;
    void LeaveSnowman(const BattleAnimalPlayer& bp) override;

    void PlayAction(const BattleAnimal& bp, int channel, const std::string& name, float speed) override;
    void PlaySnowmanAction(const BattleAnimalPlayer& bp, const std::string& name) override;
    void SetActionPaused(const BattleAnimal& bp, bool paused) override;
    void Flash(const BattleAnimal& bp) override;
    void PlayVoice(const BattleAnimal& bp, const std::string& name) override;
    void Attach(const BattleAnimal& bp, const std::string& bone, const std::string& effect) override;
    void Attach1(const BattleAnimal& bp, const std::string& bone, const std::string& effect) override;
    void ShowBuffEffect(const BattleAnimal& bp, const t_battle_buff& buff) override;
    void HideBuffEffect(const BattleAnimal& bp, int effect_type) override;
    void ShowChargeEffect(const BattleAnimalPlayer& bp, const std::string& effect, float speed) override;
    void HideChargeEffect(const BattleAnimalPlayer& bp) override;

    void AddEffect(const battle_effect& be, const std::string& name) override { effects_.Add(be, name); }
    void RemoveEffect(const battle_effect& be) override;
    void Disappear(const battle_effect& be, const std::string& name, bool in_the_air) override;

    void AddItem(const battle_item& holder) override;
    void ThrowItem(const battle_item& holder, WorldPoint from) override;
    void RemoveItem(const battle_item& holder, const BattleAnimal* taker) override;

private:
    UnitView& AddUnit(const BattleAnimal& bp);
    void MoveUnits();
    void MoveCamera();

    bobjpool pool_;
    std::map<std::string, UnitView> units_;  ///< By guid.
    EffectViews effects_;
    ItemViews items_;
};

}  // namespace game
