#pragma once

#include <vector>

#include "game/data/self.h"
#include "game/lobby/widgets/full_screen_panel.h"

namespace game {

struct t_role;

/// The roster of roles, with the chosen role's details beside its model in the hall: deploy, level up and
/// unlock. A list view, and a role view of the role chosen from it.
class RolePanel : public FullScreenPanel {
public:
    /// Values of `panel_state`.
    static constexpr int kListView = 0;
    static constexpr int kRoleView = 1;

    /// The roles that the roster lists, in its order: owned ones first, each group by rising colour.
    static std::vector<const t_role*> RankRole();
    /// -1 when `a` belongs after `b`: a role not owned after an owned one, or else the higher colour after
    /// the lower; 1 otherwise.
    static int ComPareRole(const t_role& a, const t_role& b);
    /// Draws `n` stars under the holder's "star_bg", the last one blinking when asked.
    static void UpdateLevelStar(Object& holder, int n, bool blink);

    void OnInit() override;
    void OnDestroy() override;

    int cur_role_id() const { return cur_role_id_; }
    int panel_state() const { return panel_state_; }

    /// What the buy dialog calls once the role has been bought.
    void BuyRoleFinish();

private:
    void Back() override;
    void Recharge() {}
    void TeamJoin() { CloseSelf(); }

    void InitRoleList();
    void InitRoleRow(Object& row, const t_role& role);
    void OperateRole(Object& icon);

    void InitRoleInf(const t_role& role, const self::RolePtr& owned);
    void ShowPropertyValue(Object& info, const t_role& role, int level) const;
    void InitHECHENGPanel(const t_role& role);
    void InitUpgradePanel(const t_role& role, const kez::role_t& owned);
    void InitbattlePanel(const kez::role_t& owned);
    /// The bar's glow and pulse, for an action that can be taken now or not.
    void ShowReadiness(bool ready) const;
    void InitDetailPanel(const t_role& role, const kez::role_t& owned);

    void Batlle();
    void Upgrade();
    void HECHENG();
    void CheckDetail();
    void CloseDetail() { SetActive(detail_, false); }

    void SMSG_ROLE_ON();
    void SMSG_ROLE_LEVELUP();
    void SMSG_ROLE_HECHENG(const protocol::game::smsg_role_hecheng& reply);
    void ShowEffect();
    /// The role view's panels again, after a change to the chosen role.
    void RefreshRoleView(bool information);

    int cur_role_id_ = 0;
    int panel_state_ = kListView;
    Vec2 view_softness{0, 20};
    std::vector<Ref<Object>> roleList;

    Ref<Object> pack_;
    Ref<Object> grid_;
    Ref<Object> row_model_;
    Ref<Object> detail_;
    Ref<Object> info_;
    Ref<Object> operate_;
};

}  // namespace game
