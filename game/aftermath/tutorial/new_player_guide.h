#pragma once

#include "game/shell/engine_names.h"

namespace game {

class BattlePanel;
class GuideScript;

/// A child step of the script; all zero between steps.
struct GuidePosition {
    int step = 0;
    int child = 0;

    bool operator==(const GuidePosition&) const = default;
};

/// The tutorial, as the battle and its display see it. The script itself is a `GuideScript`.
class NewPlayerGuide {
public:
    NewPlayerGuide() = delete;

    /// Rewinds the script. Called in every battle, once `hud` has built its overlays.
    static void OnInit(BattlePanel& hud);
    /// Once per engine frame while the battle is the tutorial and has a local player.
    static void UpdateGuide();
    /// Tells the server that the tutorial is over. The script runs on until the answer comes.
    static void CMSG_GUIDE(bool skip);
    /// Removes what the script made; then goes to the hall after a skip, or else sets the robots loose.
    static void SMSG_GUIDE();

    static GuidePosition position();

private:
    static inline Ref<GuideScript> script_;
    static inline bool is_end = false;           ///< No step is left, and the server has been told.
    static inline bool skip_fini_fight = false;  ///< The last request was a skip.
    static const bool kReset;
};

}  // namespace game
