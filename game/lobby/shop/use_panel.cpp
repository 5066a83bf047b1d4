/*
 * Sends a request to use item_num_ of the chosen item if the rules allow it; a false return means
 * that nothing was sent.
 */
#include "game/lobby/shop/use_panel.h"

#include "game/data/rules/economy.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/shop/item_requests.h"

namespace game {

bool UsePanel::Send() {
    const tdic_reward* item = Item();
    if (rules::CheckUse(*self::player, item, item_num_) != rules::Refused::kOk) return false;
    const tdic_itembox* box = Config::get_t_item_box(item->def1);
    // An item without a box row is sent with index 0.
    ItemRequests::Use(item_id_, item_num_, box ? box->index : 0, {this, &UsePanel::Answered});
    return true;
}

}  // namespace game
