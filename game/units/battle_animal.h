#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/battle/battle_grid.h"
#include "game/units/animal_attr.h"
#include "game/units/attribute_slots.h"
#include "game/units/unit_records.h"

namespace game {

class BattleAnimalBoss;
class BattleAnimalMonster;
class BattleAnimalPlayer;
struct t_battle_buff;
struct t_role;
struct t_skill;

/// Values derived from the attribute vector that are worth keeping.
struct CAttr {
    std::optional<int> speed;
};

/// The look that all of a unit's buffs of one visual group share.
struct Buffer_Effect {
    int num = 0;  ///< Buffs using it.
    bool is_shown = false;
};

/// Indexes into a role's `yy` sounds.
namespace voice {
enum : int { kSkill = 1, kDeath = 2 };
}

/// A unit of the world: its record, and what is rebuilt from the record and never sent. Always held by
/// `shared_ptr`, so whatever outlives its removal from the world can keep it by `shared_from_this`.
class BattleAnimal : public std::enable_shared_from_this<BattleAnimal> {
    std::shared_ptr<battle_unit> record_;

public:
    BattleAnimal(const BattleAnimal&) = delete;
    BattleAnimal& operator=(const BattleAnimal&) = delete;
    virtual ~BattleAnimal() = default;

    // This unit as one of its kinds, or null.
    BattleAnimalPlayer* as_player();
    const BattleAnimalPlayer* as_player() const;
    BattleAnimalMonster* as_monster();
    BattleAnimalBoss* as_boss();
    /// Whether this is the signed-in player's unit.
    bool is_local() const;
    /// A player whose deeds count towards goals: the local one, or anyone in the server's replay.
    bool is_counted() const;

    /// Completes a unit that has just been placed, from what its record holds.
    void InitBattlePlayer();

    // Attributes. Slots outside the vector are ignored; `reset` drops the cached speed.
    virtual void init_attr();
    void add_attr_value(int index, int value, bool reset);
    void mod_attr_value(int index, int value, bool reset);
    int get_skill_attr_value(int skill_id, int t) const;
    void set_skill_attr_value(int skill_id, int t, int value);
    /// Caps at the maximum, but has no floor. With `xs`, a gain is shown as a heal.
    void set_hp(int hp, bool xs);
    int hp_percent() const;

    // Body.
    double ur() const { return ur_ * get_scale(); }  ///< Collision radius.
    int sex() const;
    virtual double get_scale() const { return 1.0; }
    void do_scale() const;
    /// Plays one of the role's sounds.
    void yy(int i) const;

    // Buffs. They never stack: adding one again only moves its end.
    /// `yc` lengthens it by a percentage, `time` replaces the row's milliseconds, `jt` the end frame.
    virtual void add_buff(int id, int yc = 0, std::optional<int> time = {}, std::optional<int> jt = {});
    void remove_buff(int id);
    /// Takes away only the buff's look.
    void remove_buff_effect(const t_battle_buff& buff);
    void remove_yinshen_buff();
    /// Takes back what the buffs gave; the revival that calls it empties the record's lists.
    void remove_all_buff();
    void init_buff();
    /// Ends the buffs whose time is up.
    void do_buff();
    /// The percentage by which it lengthens the buffs that the skill gives.
    int buff_duration_bonus(int skill_id) const;

    /// Regeneration and revival, once a frame.
    virtual void do_tick();

    /// Knocks the unit `l` world units along `r` at speed `s`, unless it is in the air already.
    void set_jf(int r, int l, int s);
    void start_jf();
    void UpdateJumpProgress();

    // Skills.
    virtual int get_skill_level(int /*id*/) const { return 1; }
    /// Levels that the role's passives add to the skill.
    int get_skill_level_add(int skill_id) const;
    /// The row that a release of the skill would use now, or null.
    const t_skill* skill_row(int skill_id) const;
    /// The frame at which the skill's cooldown last began, if it was released since the last revival.
    std::optional<int> cooldown_stamp(int skill_id) const;
    /// A skill without a row counts as cooling down.
    bool is_skillcd(int skill_id) const;
    /// For `bonus_kind::kBuffOnHit`: draws for each such passive, and gives the buff of the first that fires.
    std::optional<int> get_bskill_value(int t) const;

    /// Alive, on the ground, and neither stunned nor frozen.
    bool can_do() const;
    /// Threw within the last half second.
    virtual bool is_fight() const;

    battle_unit& animal;
    const game::t_role* const t_role;
    std::unique_ptr<AnimalAttr> attr;
    mutable CAttr cattr;
    std::array<int, slot::kCount> attr_value{};
    std::map<int, std::map<int, int>> skill_attr_value;  ///< By skill id, then `skill_attr`.
    std::map<int, Buffer_Effect> buff_effect;            ///< By visual group.

    bool is_die = false;
    bool _lock = false;  ///< A running release keeps it from walking.
    int ur_ = 0;         ///< Collision radius before scaling.
    int cao = 0;         ///< The grass patch it stands in, or 0.
    GridMark grid_mark;  ///< Where the grid holds its guid.
    int jf_len = 0;
    double jf_pt = 0;  ///< Progress of the jump, 0 to 1.

    // The tutorial's bookkeeping.
    std::optional<int> attack_state;  ///< The local player's last hit on it: 1 throw, 2 charged, 3 skill.
    std::array<int, 3> attack_num{};  ///< Hits of those three kinds.
    std::optional<int> mianyi;        ///< While above 0, a lethal hit leaves it at half health.

    // The animation last asked of its model; no rule reads these.
    std::string action;
    float action_speed = 1;
    bool aaction = false;  ///< Which arm throws next.

protected:
    /// The record's role must have a row.
    explicit BattleAnimal(std::shared_ptr<battle_unit> record);

    void Regenerate();
    virtual void OnBuffEffectChanged(int /*group*/, bool /*shown*/) {}
    virtual void OnBuffExpired(int /*id*/) {}

private:
    void add_buff_effect(const t_battle_buff& buff);
    void ChangeSlotByBuff(int index, int amount);
    void TakeBackBuff(const t_battle_buff& buff);
    void EraseBuffAt(std::size_t index);
};

}  // namespace game
