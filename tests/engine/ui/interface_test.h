#pragma once

#include <string>

#include "engine/core/input.h"
#include "engine/core/screen.h"
#include "engine/core/templates.h"
#include "engine/ui/root.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_test.h"

namespace engine::ui {

/// A 1920 x 1080 interface on a screen of half as many pixels, driven through the real input path.
/// With no font installed, a letter is half its font size wide.
class InterfaceTest : public test::WorldTest {
protected:
    using Phase = PointerEvent::Phase;

    InterfaceTest() {
        RegisterComponents();
        Screen::Resize(960, 540);
    }

    /// `children` is a list of JSON nodes, without its brackets.
    Object& Build(const std::string& children) {
        assets_.Write("screen.json", R"({"Root": {}, "children": [)" + children + "]}");
        return Templates::Instantiate("screen");
    }

    void Push(InputEvent event) {
        Input::Current().Push(std::move(event));
        Step();
    }
    void Point(Phase phase, Vec2 point, int pointer = kLeftMouseButton) {
        Push(PointerEvent{pointer, phase, Root::InterfaceToScreen(point)});
    }
    void Click(Vec2 point) {
        Point(Phase::kDown, point);
        Point(Phase::kUp, point);
    }
    void Press(Key key) {
        Push(KeyEvent{key, true});
        Push(KeyEvent{key, false});
    }

    test::TempAssets assets_;
};

}  // namespace engine::ui
