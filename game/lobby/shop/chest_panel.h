#pragma once

#include <map>
#include <optional>
#include <vector>

#include "game/data/tables/reward.h"
#include "game/lobby/widgets/request_guard.h"
#include "game/net/proto/fwd.h"
#include "game/shell/prelude.h"

namespace game {

struct tdic_chest;

/// One chest, with the button that applies to it, and then its cards one at a time over the opening chest:
/// `{mode (chest_mode.h), slot or chest id or shop row, action or nothing}`. A missing argument keeps its
/// value; the action, run after a slot's or the battle chest's reply, is how the chest list asks again.
class ChestPanel : public BEventListener {
public:
    void OnInit() override;
    void OnParam(const Params& param) override;
    void OnDestroy() override;

    void ShowReward();

private:
    // Opening.
    void Click(Object& button);
    void InitOpenPanel(const tdic_chest& chest, Object& layout);
    Object& Layout(const tdic_chest& chest);
    void RefreshChest();
    void CanOpen(const tdic_chest& chest);
    void BattleOpen(const tdic_chest& chest);
    void ShareOpen(const tdic_chest& chest);
    void PayOpen(const tdic_chest& chest, int currency, int cost);
    void OpenChest();
    void BattleChest();
    void ShareChest();
    void PayChest();
    void Recharge(int jewels);
    void ShowShortfall(int jewels);
    void ClosePanel();
    void Send(opclient_t request, const google::protobuf::Message* body, opclient_t reply);

    // Replies.
    void SMSG_START_OPEN_BOX();
    void SMSG_END_OPEN_BOX(const protocol::game::smsg_end_open_box& reply);
    void SMSG_OPEN_BATTLE_BOX(const protocol::game::smsg_end_open_box& reply);
    void SMSG_OPEN_FENXIANG_BOX(const protocol::game::smsg_end_open_box& reply);
    void SMSG_ITEM_BUY_BOX(const protocol::game::smsg_end_open_box& reply);
    void RunRefresh();

    // The reveal.
    void StartReveal(const protocol::game::smsg_end_open_box& reply, bool delayed);
    void AddNum(int index);
    void Effect_num();
    Ref<Object> Card() const;

    int open_mode = 0;
    int chest_slot = 0;
    Action RefreshAction;
    int chest_id = 0;
    std::vector<Rds> chest_rewards;
    int reward_pos = 0;
    Rds chestReward;
    std::map<int, Ref<Object>> chest_prefabs;
    int effect_num_start = 0;
    int effect_num_end = 0;
    int effect_num_max = 0;
    float shake_time = 0;
    float lock_time = 0;
    bool is_lock = false;
    bool is_first = true;

    Ref<Object> open_panel_;
    Ref<Object> reward_view_;
    Ref<Object> card_model_;
    RequestGuard request_;
};

}  // namespace game
