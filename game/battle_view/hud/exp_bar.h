#pragma once

#include "game/shell/prelude.h"

namespace game {

/// The level and the experience bar. A position is a level plus the way to the next, such as 3.25.
class ExpBar {
public:
    /// `bar` has the progress bar and, as its child "expft", the sprite that glows.
    ExpBar(Object& bar, Label& level);

    void ShowLevel(int level);

    /// Stands still at that level, with `fraction` of the bar filled.
    void Reset(int level, double fraction);
    /// Sets off towards `new_exp`, unless it is heading further already.
    void Gain(double old_exp, double new_exp, bool glow);
    /// Halts the bar and the glow where they are.
    void Stop();
    /// One frame.
    void UpdateExpProgress();

    Object& object() const { return exp_->object(); }
    /// Where the fill ends, in the bar's space.
    Vec2 FillEdge() const;

private:
    void SetProgress(double old_exp, double new_exp);
    void UpdateExpLighting();
    void UpdateExp();
    static float GetPercent(double num);

    Ref<ProgressBar> exp_;
    Ref<Sprite> glow_;
    Ref<Label> level_;
    double current_pos_ = 1;
    double end_pos_ = 1;
    bool exp_change_state_ = false;  ///< Animating.
    bool light_state_ = false;       ///< Glowing.
    bool get_max_white_ = false;     ///< The glow is past its peak.
};

}  // namespace game
