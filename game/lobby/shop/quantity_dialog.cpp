#include "game/lobby/shop/quantity_dialog.h"

namespace game {

void QuantityDialog::InitQuantity(std::string_view view, int& quantity, std::function<int()> limit,
                                  std::function<void()> changed) {
    stepper_.emplace(*this, view, quantity, std::move(limit), std::move(changed));
    // Its answer ends the request through the dialog's own callback: an answer to another's is no end of it.
    request_.Watch(*this, {});
    OnMessage("team_join_msg", &QuantityDialog::TeamJoin);
}

void QuantityDialog::TeamJoin() {
    // A request on its way closes the dialog with its answer, which it shows.
    if (!request_.busy()) CloseSelf();
}

}  // namespace game
