#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "game/lobby/shop/quantity_stepper.h"
#include "game/lobby/widgets/request_guard.h"
#include "game/shell/prelude.h"

namespace game {

/// What the buy, sell and use dialogs share: a quantity stepped within a limit, one request in flight, and a
/// team join that closes the dialog unless its request is on the way.
class QuantityDialog : public BEventListener {
public:
    void AddItem(int step) { stepper_->Step(step); }
    void DelItem(int step) { stepper_->Step(-step); }
    void ClosePanel() { CloseSelf(); }

protected:
    /// Binds the stepper's buttons under `view` to `quantity`.
    void InitQuantity(std::string_view view, int& quantity, std::function<int()> limit,
                      std::function<void()> changed);
    RequestGuard request_;

private:
    void TeamJoin();

    std::optional<QuantityStepper> stepper_;
};

}  // namespace game
