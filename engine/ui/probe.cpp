/*
 * Tells whether an object can be pressed, at which pixel, and what text it shows, using the same
 * hit areas and hit test as the real pointer events.
 */
#include "engine/ui/probe.h"

#include <algorithm>

#include "engine/ui/hit_area.h"
#include "engine/ui/pointers.h"
#include "engine/ui/root.h"
#include "engine/ui/text_input.h"

namespace engine::ui {

bool TakesClicks(const Object& object) {
    return std::ranges::any_of(object.GetComponents<HitArea>(), [](const Ref<HitArea>& area) {
        return area->IsRunning() && !area->bounds().empty();
    });
}

std::optional<Vec2> ReachablePixel(const Object& object) {
    constexpr float kFromTheMiddleOut[] = {0.5f, 0.3f, 0.7f, 0.15f, 0.85f, 0.03f, 0.97f};
    for (const Ref<HitArea>& area : object.GetComponents<HitArea>()) {
        // Only the part on screen is sampled; interface space has its origin in the middle of the
        // screen.
        const Rect on_screen =
            ToInterface(object, area->bounds()).Intersection(Rect::Around({0, 0}, Root::size()));
        if (!area->IsRunning() || on_screen.empty()) continue;
        // Listed once for the up to 49 hit tests below.
        const std::vector<Placed<HitArea>> rivals = Stacking::Current().HitAreas();
        // The centre comes first, then the rest of the middle row: on a part 100 units wide, x
        // runs 50, 30, 70, 15 and so on.
        for (const float y : kFromTheMiddleOut) {
            for (const float x : kFromTheMiddleOut) {
                const Vec2 pixel = Root::InterfaceToScreen(on_screen.At({x, y}));
                if (Pointers::HitTest(pixel, rivals).get() == &object) return pixel;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> TextOf(const Object& object) {
    if (const Ref<TextInput> input = object.GetComponent<TextInput>()) return input->value();
    if (const Ref<Label> label = object.GetComponent<Label>()) return label->text();
    return std::nullopt;
}

}  // namespace engine::ui
