#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/aftermath/tutorial/guide_trails.h"
#include "game/data/tables/guide_tables.h"

namespace game {

class BattlePanel;
class GuideStage;

/// Carries out the rows of `t_guide_init`, and keeps their trails and markers up to date. A row that names
/// something missing is logged and skipped.
class GuideActions {
public:
    GuideActions(BattlePanel& hud, const GuideStage& stage) : hud_(hud), stage_(stage) {}

    void InitStepGuide(const t_guide_init& gd);
    /// Once per check. An action whose id is among the `met` conditions takes its pointer down.
    void UpdateGUI(const std::vector<t_guide_init>& actions, const std::set<int>& met);
    /// Takes down every trail and marker.
    void HidePointers();
    void DestroyTrails() { trails_.Destroy(); }

    /// Once per frame. True while a wait holds the conditions back.
    bool CountDownWait();

private:
    void PointAtWidget(const t_guide_init& gd, int marker_type);
    void PointAtOwnBar(const t_guide_init& gd);
    void DrawTrailToCrown(const t_guide_init& gd);
    void HideWidgets(const std::string& path_ids);
    void RefreshTrail(const t_guide_init& gd, bool is_met);
    void RefreshItemMarker(const t_guide_init& gd, bool is_met);
    Ref<Object> RequireWidget(int path_id) const;

    BattlePanel& hud_;
    const GuideStage& stage_;
    GuideTrails trails_;
    std::map<int, Ref<Object>> current_step_hide_;  ///< By `t_guide_btn_path` id; kept across steps.
    double wait_time = 0;                           ///< Real seconds.
};

}  // namespace game
