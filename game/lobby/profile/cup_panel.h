#pragma once

#include <vector>

#include "game/shell/prelude.h"

namespace game {

/// The cup tiers, one page each: the badge, the rules for gaining and losing a cup alone and in a team, the
/// tier's rewards and the time to the weekly reset. Arrows page through the tiers.
class CupPanel : public BEventListener {
public:
    /// The slide from one badge to the next, during which a further tap is ignored.
    static constexpr float kSlideSeconds = 0.2f;

    void OnInit() override;
    void OnDestroy() override;

    /// Fills the page for the tier of that `t_cup` row.
    void InitCupInf(int id);
    /// The time to the weekly reset.
    void Refresh();
    void RefreshArrow(int tier);
    void SwitchPage(bool is_left);
    /// "close_btn" closes the panel, "left_arrow" and "right_arrow" page; other names do nothing.
    void Click(Object& widget);

    int cur_cup_id() const { return cur_cup_id_; }

private:
    void EndShow() { is_show = false; }
    void TeamJoin() { CloseSelf(); }
    static int PlayerTier();
    Object& MakeBadge(int id, bool is_show);

    Ref<Object> main_panel;
    Ref<Object> cup_view;
    Ref<Object> badge_at_;  ///< Where the badge rests, by the template.
    Ref<Label> time_label;
    Ref<Object> arrow_left;
    Ref<Object> arrow_right;
    Ref<Object> cur_tip;
    Ref<Object> reward_root;
    int cur_cup_id_ = 0;  ///< The tier shown.
    Ref<Object> cur_show_cup;
    bool is_show = false;
    std::vector<Ref<Object>> RewardListObj;
};

}  // namespace game
