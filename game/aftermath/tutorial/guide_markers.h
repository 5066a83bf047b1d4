#pragma once

#include <deque>
#include <map>

#include "game/shell/prelude.h"

namespace game {

class BattlePanel;
struct t_guide_init;

/// The tutorial's labelled pointers: at most one for each action, reused from one child step to the next.
class GuideMarkers {
public:
    explicit GuideMarkers(BattlePanel& hud);

    /// Points at a widget, with the text that the action's key names. `left` is a `guide_marker`.
    void set_guide(Object& target, const t_guide_init& gd, int left);
    /// Points at a place in the scene, with the action's text as it stands.
    void set_guide_3d(const Vec3& point, const t_guide_init& gd);
    void Free(int action_id);
    void FreeAll();
    void clear_new_guide();

private:
    struct guide_obj {
        bool in_use = false;
        int type = 0;
        Ref<Object> obj;
        Ref<Label> guide_label;
    };

    guide_obj& MarkerOf(int action_id, int type);
    guide_obj& get_guides_obj(int type);

    Ref<Object> guide_panel_;
    std::deque<guide_obj> guide_objs_;
    std::map<int, guide_obj*> current_step_guides_obj_;  ///< By action.
};

}  // namespace game
