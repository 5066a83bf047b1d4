#include "game/lobby/shop/quantity_dialog.h"

namespace game {

void QuantityDialog::InitQuantity(std::string_view view, int& quantity, std::function<int()> limit,
                                  std::function<void()> changed, opclient_t reply) {
    stepper_.emplace(*this, view, quantity, std::move(limit), std::move(changed));
    request_.Watch(*this, {reply});
    OnMessage("team_join_msg", &QuantityDialog::TeamJoin);
}

void QuantityDialog::TeamJoin() {
    // A request on its way closes the dialog with its answer, which must still be booked.
    if (!request_.busy()) CloseSelf();
}

}  // namespace game
