#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/data/tables/reward.h"
#include "game/lobby/widgets/request_guard.h"
#include "game/net/proto/fwd.h"
#include "game/shell/prelude.h"

namespace game {

/// The shop: `{page}`, 1 items, 2 roles, 3 effects, 4 the roulette, 5 recharge; page 1 without one. Pages 1
/// to 3 list shop rows in a grid whose icons open "BuyPanel". While the roulette spins, every way out of the
/// page stops it instead. Each group below is defined in the file that its heading names.
class ShopPanel : public BEventListener {
public:
    static inline Ref<ShopPanel> Instance;

    enum Page : int { kItems = 1, kRoles, kEffects, kRoulette, kRecharge };

    // shop_panel.cpp

    void OnInit() override;
    void OnParam(const Params& param) override;
    void OnDestroy() override;

    void SelectPage(int page);
    void RefreshCurrentEffectInfo();
    void RefreshEffectList() { SelectPage(kEffects); }
    void RefreshRoleList() { SelectPage(kRoles); }
    bool IsRolling() const { return is_rolling; }

    // shop_recharge.cpp

    /// A purchase of the platform's, cancelled there.
    void CanelRecharge();
    /// What a purchase of the platform's would report to the server; the game sells nothing itself, so
    /// nothing is sent.
    void RechargeDone(const std::string& platform, const std::vector<std::string>& codes);

    // shop_roulette.cpp

    /// Fills the roulette's cells from the rows that the player record lists, after a sign-in.
    static void RefreshRollReward();
    void StopRoll();

private:
    // shop_panel.cpp
    void Click(Object& button);
    void BuyItem(Object& icon);
    void CheckItem(Object& icon);
    void Back();
    void BackRecharge();
    void TeamJoin();
    void CountLine();
    void InitItemList(int type);
    /// Where page button `index` stands, from the top of the screen down.
    static float PageButtonY(int index);
    void ResetPageButton(Object& button, int index) const;
    /// Cell `k` of the grid, counted row by row, cloned from `prefab` under the scroll view and shown.
    Object& AddCell(const Object& prefab, int k);
    void FinishList(int count);
    /// Shows the arrow while more cells lie below.
    void UpdateArrow();
    std::string PageText(int index) const;

    // shop_roulette.cpp
    void InitChestPanel();
    void Draw();
    void SMSG_DUOBAO(const protocol::game::smsg_duobao& reply);
    void Refresh();
    void RollEnd();
    void ShowRollLabels();
    Vec3 RingPosition(int k) const;

    // shop_recharge.cpp
    void InitRechargeList();
    void Recharge(Object& icon);
    void SMSG_RECHARGE(const protocol::game::smsg_recharge& reply);

    std::vector<Ref<Object>> page_btn_;
    /// One card of the grid.
    int shop_width = 160;
    int shop_height = 240;
    float shop_space_x_ = 240;
    float shop_space_y_ = 260;
    int shop_x_line = 1;
    Vec3 shop_pos;
    float view_offset_x = 0;
    float view_offset_y = 0;
    Vec2 view_softness{0, 20};
    Vec2 view_size_;
    float view_max = 0;
    Ref<ScrollView> shop_view_;
    Ref<Object> shop_res_;
    Ref<Object> effect_res_;
    Ref<Object> recharge_res_;
    Ref<Object> chest_res_;
    Ref<Object> chest_panel_;
    Ref<Object> shop_arrow_;

    // The roulette. Sums of intervals are single precision, which decides the lap on which the spin can stop.
    float time_speed = 0.01f;
    /// From one of the ring's cells to the next, across and down.
    Vec2 chest_space{160, 160};
    bool is_rolling = false;
    float roll_speed = 0.01f;
    float roll_time = 0;
    float speed_add = 0.01f;
    float max_speed = 0.05f;
    int roll_id = 1;
    int target_id = 1;
    int max_x_num = 4;
    int max_y_num = 1;
    int roll_num = 10;
    std::vector<Ref<Object>> chest_list;
    std::vector<Rds> roll_rewards;
    RequestGuard draw_request_;

    int recharge_id_ = 0;
    std::string recharge_order_id;
};

}  // namespace game
