#pragma once

#include "game/lobby/shop/item_dialog.h"

namespace game {

/// Sells an item from the bag in a chosen quantity: `{item, action or nothing}`.
class SellPanel : public ItemDialog {
public:
    void OnInit() override;
    void Sell() { Confirm(); }

private:
    bool Send() override;
    opclient_t Reply() const override { return opclient_t::SMSG_ITEM_SELL; }
    void ShowPrice() override;
    void SMSG_ITEM_SELL();
};

}  // namespace game
