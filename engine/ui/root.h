#pragma once

#include <functional>

#include "engine/core/component.h"

namespace engine::ui {

class Painter;

/// The top of a tree of widgets: only what hangs below an active Root is drawn and takes the pointer.
///
/// Interface space is world space: the origin is the centre of the screen, y is up, z is ignored and the
/// screen is always kHeight units high. So a Root's object belongs at the origin, at scale 1.
class Root : public Component {
public:
    static constexpr std::string_view kTypeName = "Root";
    static constexpr int kHeight = 1080;

    /// The screen in interface units.
    static Vec2 size();
    static float pixels_per_unit();
    static Vec2 ScreenToInterface(Vec2 pixel);
    static Vec2 InterfaceToScreen(Vec2 point);

    /// Draws the widgets of every Root, or of those `which` takes, back to front.
    static void Paint(Painter& painter, const std::function<bool(const Root&)>& which = nullptr);

    /// The camera over whose picture this tree is drawn: right after it, under what the cameras after it
    /// draw. Without one, or with one that does not draw before the rest of the interface, the tree is drawn
    /// with the rest.
    Ref<Component> camera;

private:
    void OnCreate() override;
};

/// Lets templates name all the interface's components.
void RegisterComponents();

}  // namespace engine::ui
