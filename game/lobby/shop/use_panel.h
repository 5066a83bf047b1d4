#pragma once

#include "game/lobby/shop/item_dialog.h"
#include "game/net/proto/fwd.h"

namespace game {

/// Opens boxes from the bag in a chosen quantity: `{item, action or nothing}`.
class UsePanel : public ItemDialog {
public:
    void OnInit() override;
    void Use() { Confirm(); }

private:
    bool Send() override;
    opclient_t Reply() const override { return opclient_t::SMSG_ITEM_APPLY; }
    void SMSG_ITEM_APPLY(const protocol::game::smsg_item_apply& reply);
};

}  // namespace game
