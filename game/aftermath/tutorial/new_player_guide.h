#pragma once

namespace game {

class BattlePanel;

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
};

}  // namespace game
