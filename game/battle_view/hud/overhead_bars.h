#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/battle_view/hud/hud_support.h"

namespace game {

/// The bar over each unit: name and health, and for a player also level, energy and medal.
class OverheadBars {
public:
    OverheadBars(BattlePanel& hud, Standings& standings);
    /// Has the bars drawn as others' units show them, filled otherwise than their models.
    void Prepare();

    void add_min_pro(BattleAnimalPlayer& bp);
    void add_monster_min_pro(BattleAnimalMonster& bp);
    void add_min_boss_pro(BattleAnimalBoss& bp);
    void del_min_pro(const std::string& guid);
    void clear_min_pro();
    /// Empty when the unit has no bar.
    Ref<Object> BarOf(const std::string& guid) const;
    /// Each frame. Values follow each of the world's frames; visibility and medals, every fifth.
    void update_min_pro();

private:
    /// One energy cell.
    struct power_unit {
        Ref<ProgressBar> power;
        Ref<TweenAlpha> light;  ///< Shows while the cell is full.
    };

    /// One unit's bar.
    struct xt_info {
        xt_info(Object& bar, BattleAnimal& owner);

        void ShowHealth();
        void LayOutTicks(int max_hp);
        void ShowLevel(const BattleAnimalPlayer& player) const;
        void ShowEnergy(int energy) const;
        void MoveTrail() const;
        float health() const;

        Ref<Object> obj;
        int objid = 0;  ///< In the world's pool.
        std::shared_ptr<BattleAnimal> bp;
        Ref<ProgressBar> hp;
        Ref<ProgressBar> hpbg;  ///< Trails behind a loss.
        Ref<Sprite> expp;
        Ref<Label> level;
        Ref<Object> level_icon_obj;
        Ref<Sprite> icon;
        std::vector<power_unit> powerList;
        int last_max_hp = -1;
    };

    /// `height` is the bar's distance above the model, in body scales.
    xt_info& Add(const Object& model, BattleAnimal& bp, float height);
    void AddCreature(const Object& model, BattleAnimal& bp, float height);
    void ShowMedal(const xt_info& bar);

    Standings& standings_;
    Ref<Object> hp_panel_;
    Ref<Object> min_pro_;
    Ref<Object> monster_pro_;
    Ref<Object> boss_pro_;
    std::map<std::string, xt_info> min_pro_map_;  ///< By guid.
    DepthCycle hp_depth_{-2, -200};
    int last_update_min_pro_zhen = 0;
};

}  // namespace game
