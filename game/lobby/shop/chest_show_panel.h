#pragma once

#include <vector>

#include "game/lobby/widgets/full_screen_panel.h"
#include "game/net/proto/fwd.h"

namespace game {

/// The chests: four timed slots and the chest that fills with wins. Each action goes to "ChestPanel", which
/// is handed a way to ask for the state again.
class ChestShowPanel : public FullScreenPanel {
public:
    static inline Ref<ChestShowPanel> Instance;

    /// What a slot shows.
    enum class chest_state { empty, have, lock_state, open, unlock, close };

    /// Asks the server for the state of every chest.
    static void CMSG_BOX_INFO();

    void OnInit() override;
    void OnDestroy() override;

private:
    void InitChest();
    void InitBattleChest();
    void RefreshChestUIDate();
    void RefreshChestPanel(int slot);
    void ChestState(Object& view, chest_state state);
    void Click();
    void OpenChest(Object& bg);
    void TeamJoin() { CloseSelf(); }
    void SMSG_BOX_INFO(const protocol::game::smsg_box_info& reply);

    std::vector<Ref<Object>> chest_list;
    int sound_play_time = 0;
};

}  // namespace game
