#pragma once

#include <functional>
#include <string_view>

#include "game/shell/prelude.h"

namespace game {

/// The four buttons of a quantity dialog, "add_btn", "add_ten_btn", "del_btn" and "del_ten_btn" under
/// `root`, which move a quantity by 1 or 10 within 1 and a limit that may change while the dialog shows.
class QuantityStepper {
public:
    QuantityStepper(BEventListener& panel, std::string_view root, int& quantity, std::function<int()> limit,
                    std::function<void()> changed);

    /// Moves the quantity by `step`, then reports the change.
    void Step(int step);

private:
    int& quantity_;
    std::function<int()> limit_;
    std::function<void()> changed_;
};

}  // namespace game
