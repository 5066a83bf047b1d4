#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/lobby/widgets/full_screen_panel.h"

namespace game {

struct tdic_reward;

/// The bag: the items held on one tab, the fashions owned on three more (balls, weapons, effects). An item
/// can be sold or used through the quantity dialogs, and a fashion worn or taken off, one of each kind.
class ItemPanel : public FullScreenPanel {
public:
    /// Values of `cur_page`.
    enum Page : int { kItems = 1, kBalls = 2, kWeapons = 3, kEffects = 4 };

    void OnInit() override;
    void OnDestroy() override;

    void SelectPage(int page);
    /// The tab of the tab button by its name; other names do nothing.
    void Click(Object& button);
    /// Lists the items again.
    void Refresh() { SelectPage(kItems); }

    int cur_page() const { return cur_page_; }
    int cur_item_id() const { return cur_item_id_; }

private:
    void Back() override;
    void Recharge() {}
    void TeamJoin() { CloseSelf(); }

    void InitListPanel();
    void InitItemList();
    void InitEffectList(int kind);
    /// Shows the entry under the list, reusing the pool's widget at `index` or making one.
    Object& ListEntry(std::vector<Ref<Object>>& pool, size_t index, std::string_view model,
                      const tdic_reward& row, std::optional<int> count);
    void SelectItem(Object& clicked);
    void InitInforPanel();
    void OperateEffect();
    void Sell();
    void Use();
    void SMSG_FASHION_ON();

    int cur_page_ = kItems;
    int cur_item_id_ = 0;
    Ref<Object> pre_item_;
    std::vector<Ref<Object>> page_btn_;
    std::vector<Ref<Object>> itemResList;
    std::vector<Ref<Object>> effectResList;

    Ref<Object> pack_;
    Ref<Object> grid_;
    Ref<Object> info_;
    /// The kind and the fashion (0: none) that the last request asked to wear, which its answer books: once
    /// the wait has timed out, the player may choose another before the answer comes.
    std::optional<std::pair<int, int>> asked_;
};

}  // namespace game
