/*
 * Holds the device bridge, made on first use and replaceable, and the payment bridge, which is
 * fixed.
 */
#include "game/shell/platform.h"

namespace game {
namespace {

std::unique_ptr<platform_common> current_bridge;

}  // namespace

platform_common& platform::_instance() {
    if (!current_bridge) current_bridge = std::make_unique<platform>();
    return *current_bridge;
}

// Destroys the former bridge, so a reference taken from _instance() must not be kept across this
// call.
void platform::Install(std::unique_ptr<platform_common> bridge) { current_bridge = std::move(bridge); }

platform_recharge& platform_recharge::_instance() {
    static platform_recharge bridge;
    return bridge;
}

}  // namespace game
