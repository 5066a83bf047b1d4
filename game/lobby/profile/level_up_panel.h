#pragma once

#include "game/shell/prelude.h"

namespace game {

/// Announces an account level-up: `{old level, new level}`. Any third argument makes closing it resume the
/// achievement queue.
class LevelUpPanel : public BEventListener {
public:
    void OnInit() override;
    void OnParam(const Params& param) override;
    /// Only "bg": closes it.
    void OnClick(Object& go) override;

    /// Shown in place of the next achievement, which waits until it closes.
    static bool HoldsAchievements() { return shown_ && shown_->cj_panel; }

private:
    static inline Ref<LevelUpPanel> shown_;
    static const bool kReset;

    Ref<Label> old_lb;
    Ref<Label> new_lb;
    bool cj_panel = false;  ///< The achievement queue waits for this pop-up.
};

}  // namespace game
