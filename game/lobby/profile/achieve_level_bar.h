#pragma once

#include "game/shell/prelude.h"

namespace game {

/// The bar of an achievement's pop-up, which counts the new points in one by one, from level to level.
class AchieveLevelBar {
public:
    /// `level` and `points` are the player's before the `gained` ones.
    AchieveLevelBar(BEventListener& panel, Object& content, int level, int points, int gained);

    /// Counts one point; nothing once all are in.
    void UpdateAchieveExpScroll();

private:
    /// How far the count is towards the next level; none at the top level.
    std::optional<float> Fraction() const;
    void ShowLevels();

    BEventListener& panel_;
    Ref<ProgressBar> sc;
    Ref<Label> l_level;
    Ref<Label> r_level;
    Ref<Object> arrow;
    int now_level;
    int current_point;
    int final_point_;
    int final_level;
};

}  // namespace game
