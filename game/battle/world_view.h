#pragma once

#include <string>

#include "game/battle/battle_constants.h"

namespace game {

class BattleAnimal;
class BattleAnimalBoss;
class BattleAnimalMonster;
class BattleAnimalPlayer;
struct battle_effect;
struct battle_item;
struct t_battle_buff;
struct t_battle_msg;

enum class FloatingText { kDamage = 1, kCritical = 2, kHeal = 3, kImmune = 4, kKill = 5 };

/// Everything the world shows. It is called in the middle of a frame, so it may read the world but must not
/// change it or draw from the shared random list. Calls marked "live" are left out while the world
/// fast-forwards; the others always come. The view keeps its own objects by guid and tid, and ignores a
/// removal of what it never made.
class WorldView {
public:
    virtual ~WorldView() = default;

    // The world.

    /// The world is empty and has started: make the object pool and the spawn points' ground marks.
    virtual void WorldStarted() {}
    /// Drop every object and overhead bar, and set the time scale back to 1. May come with no world started.
    virtual void WorldCleared() {}
    /// Live. A frame was played: append one sample for every listed unit and effect.
    virtual void AppendSamples() {}
    /// The fast-forward is over: restart every unit's and effect's samples from its present state.
    virtual void RestartSamples() {}
    /// Live, once per engine frame after its frames: move effects, units and the camera.
    virtual void Pos() {}
    /// Live, right after `Pos`: move the items that fly out from a drop or to their taker.
    virtual void ItemPos() {}
    /// Live.
    virtual void ShakeCamera(float /*seconds*/) {}

    // Units. An `Add` comes before any other call for that unit, while its attributes are still unset.

    /// Build the role's model with shadow and cape. `weapon` is an avatar pack, or empty for none.
    virtual void AddPlayer(const BattleAnimalPlayer&, const std::string& /*weapon*/, bool /*enemy_ring*/) {}
    virtual void AddMonster(const BattleAnimalMonster&) {}
    virtual void AddBoss(const BattleAnimalBoss&) {}
    virtual void RemoveUnit(const BattleAnimal&) {}
    virtual void RemoveEnemyRing(const BattleAnimalPlayer&) {}
    /// It revived elsewhere: replace its samples by two of its present state.
    virtual void UnitRevived(const BattleAnimal&) {}
    /// Build the jump curve from the record's `jf_` fields and `jf_len`.
    virtual void JumpStarted(const BattleAnimal&) {}
    /// Scale the unit's position object.
    virtual void SetScale(const BattleAnimal&, double /*scale*/) {}
    /// 0 hidden, 0.5 in cover, 1 plain. The same value may come again and again.
    virtual void SetAlpha(const BattleAnimal&, float /*alpha*/) {}
    virtual void SetCapeShown(const BattleAnimalPlayer&, const std::string& /*child*/, bool /*shown*/) {}
    /// Put up `model` facing the unit's heading; pause and shrink the role's; forget the applied alpha.
    virtual void EnterSnowman(const BattleAnimalPlayer&, const std::string& /*model*/) {}
    /// Undo `EnterSnowman`, and forget the applied alpha.
    virtual void LeaveSnowman(const BattleAnimalPlayer&) {}

    // A unit's model.

    /// Start an action set on channel 0 or 1.
    virtual void PlayAction(const BattleAnimal&, int /*channel*/, const std::string& /*name*/,
                            float /*speed*/) {}
    virtual void PlaySnowmanAction(const BattleAnimalPlayer&, const std::string& /*name*/) {}
    virtual void SetActionPaused(const BattleAnimal&, bool /*paused*/) {}
    /// Flash white.
    virtual void Flash(const BattleAnimal&) {}
    /// Live. One of the model's own sounds; for a creature, one of the shared penguin sounds.
    virtual void PlayVoice(const BattleAnimal&, const std::string& /*name*/) {}
    /// A one-shot effect that rides on the bone.
    virtual void Attach(const BattleAnimal&, const std::string& /*bone*/, const std::string& /*effect*/) {}
    /// A one-shot effect left where the bone is now, scaled like the unit.
    virtual void Attach1(const BattleAnimal&, const std::string& /*bone*/, const std::string& /*effect*/) {}
    /// Keep the row's `effect` on its `effect_bone`, as the unit's look for the row's `effect_type`.
    virtual void ShowBuffEffect(const BattleAnimal&, const t_battle_buff&) {}
    virtual void HideBuffEffect(const BattleAnimal&, int /*effect_type*/) {}
    /// Keep `effect` on "accept", played at `speed`. The previous one has been hidden.
    virtual void ShowChargeEffect(const BattleAnimalPlayer&, const std::string& /*effect*/, float /*speed*/) {
    }
    virtual void HideChargeEffect(const BattleAnimalPlayer&) {}

    // Effects.

    /// Live. Show `name` at the effect's point, heading and `scale()`, with a first sample; if it flies, on a
    /// curve through the row's heights times the launcher's scale.
    virtual void AddEffect(const battle_effect&, const std::string& /*name*/) {}
    virtual void RemoveEffect(const battle_effect&) {}
    /// Live. A one-off burst at the effect's point, heading and `scale()`, if that is on screen: at the
    /// height of the effect's object when `in_the_air` and it has one, else on the ground.
    virtual void Disappear(const battle_effect&, const std::string& /*name*/, bool /*in_the_air*/) {}

    // Items.

    /// Live, and for every item at the end of a fast-forward.
    virtual void AddItem(const battle_item&) {}
    /// Live, right after `AddItem`: the item was dropped at `from` and flies out to its point.
    virtual void ThrowItem(const battle_item&, WorldPoint /*from*/) {}
    /// The item leaves the map: fly it to `taker`, or drop its object when there is none.
    virtual void RemoveItem(const battle_item&, const BattleAnimal* /*taker*/) {}

    // The heads-up display, under its own names.

    virtual void add_min_pro(BattleAnimalPlayer&) {}
    virtual void add_monster_min_pro(BattleAnimalMonster&) {}
    virtual void add_min_boss_pro(BattleAnimalBoss&) {}
    virtual void del_min_pro(const std::string& /*guid*/) {}
    virtual void refresh_self_teamer_info() {}
    /// Live.
    virtual void add_text(BattleAnimal&, const std::string& /*text*/, FloatingText) {}
    /// Live.
    virtual void show_kill(BattleAnimal& /*victim*/, BattleAnimal& /*killer*/, int /*streak*/) {}
    /// Live. `text` holds "{0}" for the seconds left.
    virtual void show_boss_tips(const std::string& /*text*/, int /*seconds*/, bool /*sound*/) {}
    virtual void ShowBattleInsideMsg(BattleAnimalPlayer& /*sender*/, const t_battle_msg&) {}
    /// Comes for every player that is blinded or sees again.
    virtual void zhimang(BattleAnimalPlayer&, bool /*on*/) {}

    // The same, about the local player only.

    /// `BattlePlayers::me` has been set.
    virtual void InitBattlePanel() {}
    /// `killer` is null for a player who enters the world dead.
    virtual void show_die(BattleAnimal* /*killer*/) {}
    virtual void fuhuoInit() {}
    virtual void ShowTalentPanel() {}
    virtual void TalentFly(int /*talent_id*/) {}
    virtual void UnNormalState(int /*buff_id*/) {}
    virtual void AddMainSkill(int /*position*/) {}
    /// `from` and `to` are level plus progress; with `bar`, a token starts at the player's model on screen.
    virtual void PickUpAnimation(const BattleAnimalPlayer&, double /*from*/, double /*to*/, bool /*bar*/) {}
};

}  // namespace game
