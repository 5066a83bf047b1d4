#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/data/self.h"
#include "game/lobby/widgets/full_screen_panel.h"
#include "game/lobby/widgets/pending_claim.h"
#include "game/lobby/widgets/row_pool.h"
#include "game/lobby/widgets/stride.h"

namespace game {

struct t_daily;
struct t_exp;
struct tdic_daily_reward;

/// Account levels with their rewards and tasks, and the day's quests with the activity bar: `{}` opens the
/// daily tab, `{level}` also chooses that level for the level tab.
class LevelTask : public FullScreenPanel {
public:
    /// Values of `select_tab`.
    static constexpr int kLevelTab = 0;
    static constexpr int kDailyTab = 1;

    static inline Ref<LevelTask> Instance;

    /// Whether the level's reward or one of its tasks can be claimed.
    static bool IsComplete(int level);
    /// How many levels `IsComplete`.
    static int GetCompleteTaskNum();
    /// How many daily tasks and activity rewards can be claimed; works while no such screen is open.
    static int GetDailyTaskCompleteNumber();

    void OnInit() override;
    void OnParam(const Params& param) override;
    void OnClick(Object& go) override;
    void OnDestroy() override;

    void Show();
    void OpenLevelTaskPage();
    void OpenDailyTaskPage();
    void RefreshLevelAddDesc();
    void RefreshDailyTask();
    /// Releases the clones of the tab shown.
    void Fini() { ClearCurrent(); }

    int select_tab() const { return select_tab_; }
    int current_level() const { return current_level_; }

private:
    /// One pooled clone of a template.
    struct DT {
        Ref<Object> obj;
        bool state = false;  ///< In use.
    };

    /// Where level `level` stands along the strip.
    float StripX(int level) const { return strip_origin_ + static_cast<float>(level) * strip_pitch_; }
    void AppendLevelItem(int level);
    void LoadLevelItem();
    void UpdateSelectLevelIcon(int level, Ref<Object> item = nullptr);
    /// After rewards are booked, the bar above shows the new level, experience and balances.
    void ShowGrants();
    DT& GetObjByName(Object& model);
    void ClearCurrent();
    void JumpToLevel(int level, bool from_go);
    void SelectLevel(int level);
    /// The frame, picture and detail key of a level's or a task's reward.
    void PaintRewardIcon(Object& slot, const Rds& reward);
    void PaintRewardSlot(Object& slot, const Rds& reward);
    void PaintTask(Object& slot, int task_id);
    void RefreshRedDots() const;
    void Recharge() {}
    void TeamJoin() {
        ClearCurrent();
        CloseSelf();
    }
    void Back() override;

    void CMSG_LEVEL_REWARD(std::optional<int> level);
    void CMSG_TASK(int task_id);
    void SendClaim(opclient_t opcode, opclient_t reply, PendingClaim& claim, int id,
                   const google::protobuf::Message& request);
    void SMSG_LEVEL_REWARD(const protocol::game::smsg_level_reward& reply);
    void SMSG_TASK();
    void SMSG_DAILY();
    void SMSG_DAILY_REWARD();
    void ForgetClaims();

    int select_tab_ = kDailyTab;
    int current_level_ = 1;
    int level_task_load_Pos = 0;
    std::map<std::string, std::deque<DT>> level_task_pools;
    std::vector<DT*> level_task_adds;

    PendingClaim level_reward_id;
    PendingClaim level_task_id;
    PendingClaim send_daily_task_id;
    PendingClaim send_daily_activedegree_id;

    // The daily page's rows, in table order.
    std::vector<const tdic_daily_reward*> daily_degrees;
    std::vector<const t_daily*> daily_tasks;
    RowPool daily_task_List;
    std::vector<Ref<Object>> daily_task_RewardList;
    RowPool sign_res_List;

    Ref<Object> level_page_;
    Ref<Object> daily_page_;
    Ref<Object> strip_;
    // Read from the strip's marks in the screen.
    float strip_origin_ = 0;
    float strip_pitch_ = 0;
    float strip_left_rest_ = 0;
    float strip_right_rest_ = 0;
    Stride bonus_lines_;
    Stride task_rewards_;
    Stride daily_rewards_;
};

}  // namespace game
