#pragma once

namespace game {

class BattleAnimal;
class BattleAnimalBoss;
class BattleAnimalMonster;
class BattleAnimalPlayer;

/// The formulas that turn a unit's role row and attribute vector into combat values. Creatures and the boss
/// use them as they are. The `init_` values are those before any bonus.
class AnimalAttr {
public:
    explicit AnimalAttr(const BattleAnimal& unit) : bp(unit) {}
    virtual ~AnimalAttr() = default;

    virtual int init_max_hp() const;
    virtual int init_atk() const;
    virtual int init_def() const;
    int init_range() const;
    int init_speed() const;

    virtual int max_hp() const;
    virtual int atk() const;
    virtual int def() const;
    /// The defence as the attribute page shows it.
    virtual double defper() const;
    int range() const;
    virtual int speed() const;
    /// The speed before a fighting player's slowdown; cached until an attribute changes.
    virtual int speed1() const;
    int aspeed() const;
    int zs() const;  ///< Percent added to the damage it deals.
    int js() const;  ///< Percent taken off the damage it receives.

    bool is_zhimang() const;  ///< Blinded.
    bool is_stun() const;
    bool is_hunluan() const;  ///< Confused.
    bool is_bing() const;     ///< Frozen.
    bool is_wudi() const;     ///< Invincible.
    bool is_wudicd() const;   ///< The last stand is cooling down.
    bool is_yinshen() const;  ///< Invisible.

protected:
    // Each adds the attribute vector's bonuses to a base value and a base percentage.
    int MaxHpFrom(int base, int percent) const;
    int AttackFrom(int base, int percent) const;
    int DefenceFrom(int base, int percent) const;
    int SpeedFrom(int base, int percent) const;

    const BattleAnimal& bp;

private:
    int Bonus(int slot, int slot_by_sex) const;
    int WoundStep() const;
};

/// The boss's formulas: the common ones.
class AnimalBossAttr : public AnimalAttr {
public:
    explicit AnimalBossAttr(const BattleAnimalBoss& boss);

    const BattleAnimalBoss& aba;
};

/// A penguin's formulas: the common ones.
class AnimalMonsterAttr : public AnimalAttr {
public:
    explicit AnimalMonsterAttr(const BattleAnimalMonster& penguin);

    const BattleAnimalMonster& bam;
};

/// A player's values also grow with its role's level, its battle level, its experience and its kills.
class AnimalPlayerAttr : public AnimalAttr {
public:
    explicit AnimalPlayerAttr(const BattleAnimalPlayer& player);

    int init_max_hp() const override;
    int init_atk() const override;
    int init_def() const override;
    int max_hp() const override;
    int atk() const override;
    int def() const override;
    /// The percentage of damage that the defence absorbs, to one decimal.
    double defper() const override;
    int speed() const override;
    int speed1() const override;

private:
    int AtRoleLevel(int base, int growth) const;
    int AtBattleLevel(int value) const;
    int AtBattleLevelAsShown(int value) const;

    const BattleAnimalPlayer& bap;
};

}  // namespace game
