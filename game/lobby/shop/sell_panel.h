#pragma once

#include "game/lobby/shop/item_dialog.h"

namespace game {

/// Sells an item from the bag in a chosen quantity: `{item, action or nothing}`.
class SellPanel : public ItemDialog {
public:
    void Sell() { Confirm(); }

private:
    bool Send() override;
    void ShowPrice() override;
};

}  // namespace game
