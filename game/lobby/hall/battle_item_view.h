#pragma once

#include <vector>

#include "game/lobby/hall/pop_out.h"

namespace game {

/// Lists the skills that can be picked up in a battle, and describes the chosen one.
class BattleItemView {
public:
    explicit BattleItemView(BEventListener& hall);

    void OpenItemPanel();
    void HideItemPanel();
    /// At once, where HideItemPanel shrinks it first.
    void CloseItemPanel() { view_.Hide(); }

private:
    void InitItemPanel();
    /// `picture` is an icon's first child, named by the item's id.
    void SelectItem(Object& picture);
    void ClearSelection();

    BEventListener& hall_;
    PopOut view_;
    std::vector<Ref<Object>> itemList;  ///< Reused by each opening.
    Ref<Object> pre_select_item;
    int item_select_id = 0;  ///< None while nothing is chosen.
};

}  // namespace game
