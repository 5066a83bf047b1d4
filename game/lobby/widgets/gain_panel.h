#pragma once

#include "game/data/tables/reward.h"
#include "game/shell/prelude.h"

namespace game {

/// Shows rewards that have already been granted: `{std::vector<Rds>}`. Achievement pop-ups wait for it.
class GainPanel : public BEventListener {
public:
    void OnInit() override;
    void OnParam(const Params& param) override;

    void ClosePanel() { CloseSelf(); }

private:
    void InitRewardList(const std::vector<Rds>& rewards);
    void AddReward(const Rds& reward);
    /// Puts the first rows in the window, however many there are.
    void ShowFirstRows(int rewards);
    void RaiseTitle();
    /// Closes, and lets through what waited: a level-up first, then achievements.
    void Dismiss();

    Ref<ScrollView> reward_view_;
    Ref<Grid> reward_root_;
    Vec3 rows_at_;  ///< Where the template centres them.
};

}  // namespace game
