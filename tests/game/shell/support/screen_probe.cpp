/*
 * Finds widgets below the object named "UIRoot" in the current world and turns one into mouse
 * input. The root is looked up anew on each call, so nothing is kept from one world to the next.
 */
#include "tests/game/shell/support/screen_probe.h"

#include <stdexcept>
#include <string>

#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/ui/probe.h"

namespace test {
namespace {

engine::Ref<engine::Object> UiRoot() { return engine::World::Current().FindByName("UIRoot"); }

}  // namespace

engine::Object& Ui(std::string_view path) { return UiRoot()->Child(path); }

bool IsShown(std::string_view path) {
    const engine::Ref<engine::Object> widget = UiRoot() ? UiRoot()->Find(path) : nullptr;
    return widget && widget->active_in_hierarchy();
}

void QueueClick(std::string_view path) {
    const auto pixel = engine::ui::ReachablePixel(Ui(path));
    if (!pixel) throw std::runtime_error(std::string(path) + " cannot be clicked");
    using Phase = engine::PointerEvent::Phase;
    // Press and release are queued together and aimed at the same pixel.
    for (const Phase phase : {Phase::kDown, Phase::kUp}) {
        engine::Input::Current().Push(engine::PointerEvent{engine::kLeftMouseButton, phase, *pixel});
    }
}

}  // namespace test
