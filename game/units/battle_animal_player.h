#pragma once

#include "game/battle/battle_item.h"
#include "game/units/achieve_records.h"
#include "game/units/battle_animal.h"

namespace game {

struct t_fashion;

/// A human or robot player: the unit that grows by experience, score, talents and kills.
class BattleAnimalPlayer : public BattleAnimal {
public:
    explicit BattleAnimalPlayer(battle_player record);

    // Bonuses.
    void init_attr() override;
    void inc_bskill();
    void inc_talent();
    /// Applies a talent that has just reached `level`.
    void change_talent(int talent_id, int level);
    /// For `bonus_kind::kLastStand`: the milliseconds of invincibility that a learnt talent gives.
    std::optional<int> get_talent_value(int t) const;
    /// Adds the per-kill slots to the kill stacks.
    void jisha_value();
    void add_lattr_value(int index, int value, bool reset);
    void mod_lattr_value(int index, int value, bool reset);

    // Growth.
    /// With `exp_bar`, a token flies from the player to the experience bar.
    void add_exp(int ep, bool exp_bar);
    /// Progress through the current level, 0 to 1.
    double get_exp_per() const;
    void add_score(int sc);
    /// Gives the healing buff that a pick-up of this worth earns.
    void add_scorebuff(int score);
    void add_power(int power_num);
    void get_item(const battle_item& bi);
    /// Tells the local input that the item `id` has filled the skill slot `pos`.
    void change_skill(int id, int pos) const;
    /// Shows the cape of the current kill streak.
    void update_pf() const;

    // The charged throw.
    /// The share of the usual charging time that this player needs.
    float get_xuli_p() const;
    void add_pre_eff();
    /// Removes the charge effect, if there is one.
    void del_pre_eff();

    double get_scale() const override;
    void add_buff(int id, int yc = 0, std::optional<int> time = {}, std::optional<int> jt = {}) override;
    void do_tick() override;
    /// An energy skill's level is the number of full energy cells.
    int get_skill_level(int id) const override;
    /// Also while charging.
    bool is_fight() const override;

    battle_player& player;
    AchieveRecords achieveRecords;
    bool mtk = false;  ///< The local player hit it while it had over a fifth of its hit points.
    const t_fashion* pskill_fashion = nullptr;  ///< Restyles its throws.
    const t_fashion* xuli_fashion = nullptr;    ///< Restyles its charge.
    std::optional<int> pre_eff_state;           ///< The charge effect: 0 building, 1 complete.
    std::optional<int> pre_eff_zhen;            ///< The frame at which it appeared.

    // The tutorial's order to a robot: its heading, and where it stood when told.
    int ai_r = 0;
    int ori_x = 0;
    int ori_y = 0;

private:
    void OnBuffEffectChanged(int group, bool shown) override;
    void OnBuffExpired(int id) override;

    void AddBonus(int type, int target, int key, int amount);
    void WearFashions();
    void LevelUp(int heal_percent);
    void TakeSnow(int size);
    void TakeSkill(int item_id, int skill_id);
    void UpdateChargeEffect();
};

}  // namespace game
