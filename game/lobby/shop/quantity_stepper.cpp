/*
 * Turns button presses into bounded changes of a quantity that its owner holds, and tells the
 * owner after each.
 */
#include "game/lobby/shop/quantity_stepper.h"

#include "game/data/rules/economy.h"

namespace game {
namespace {

constexpr int kBigStep = 10;

}  // namespace

QuantityStepper::QuantityStepper(BEventListener& panel, std::string_view root, int& quantity,
                                 std::function<int()> limit, std::function<void()> changed)
    : quantity_(quantity), limit_(std::move(limit)), changed_(std::move(changed)) {
    const std::pair<const char*, int> kButtons[] = {
        {"add_btn", 1}, {"add_ten_btn", kBigStep}, {"del_btn", -1}, {"del_ten_btn", -kBigStep}};
    // The handlers keep the this pointer, so the stepper must stay at one address for as long as
    // they can run.
    for (const auto& [name, step] : kButtons)
        panel.OnClick(
            panel.Child(root).Child(name), [this, step = step] { Step(step); }, "du");
}

void QuantityStepper::Step(int step) {
    // The limit is asked for at each step, so a count that changed while the dialog is open
    // applies at once.
    quantity_ = rules::StepQuantity(quantity_, step, limit_());
    changed_();
}

}  // namespace game
