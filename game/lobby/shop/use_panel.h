#pragma once

#include "game/lobby/shop/item_dialog.h"

namespace game {

/// Opens boxes from the bag in a chosen quantity: `{item, action or nothing}`.
class UsePanel : public ItemDialog {
public:
    void Use() { Confirm(); }

private:
    bool Send() override;
};

}  // namespace game
