#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/layer.h"

namespace engine {

struct View;

/// Looks along its object's +z.
class Camera : public Component {
public:
    static constexpr std::string_view kTypeName = "Camera";

    /// The first camera to draw that is not an overlay, or none.
    static Ref<Camera> Main();
    /// The running cameras by rising depth, each followed by its stack.
    static std::vector<Ref<Camera>> InDrawingOrder();
    /// The same, of these cameras alone.
    static std::vector<Ref<Camera>> InDrawingOrder(std::vector<Ref<Camera>> cameras);

    /// Screen pixels from the bottom left, unclamped, with the distance in front of the camera as z.
    Vec3 WorldToScreenPoint(const Vec3& point) const;
    Vec3 ScreenToWorldPoint(const Vec3& point) const;
    View view() const;

    /// Has `camera` drawn right after this one and those stacked earlier. Stacking it again changes nothing.
    void Stack(Ref<Camera> camera);

    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override;
    bool gathered() const final { return true; }

    float field_of_view = 60;     ///< Vertical.
    float orthographic_size = 0;  ///< Half the height in view; 0 for perspective.
    float near_plane = 0.3f;
    float far_plane = 200;
    LayerMask layers = MaskOf(Layer::kDefault);
    Vec4 viewport{0, 0, 1, 1};  ///< Left, bottom, width and height, as shares of the screen.
    Color background = Color::Rgb(0x5AB0F0);
    float depth = 0;
    bool overlay = false;  ///< Keeps the picture beneath it.
    bool draws_interface = false;
    /// Whether what stands still in its picture may be kept drawn, so that frames copy it rather than draw it
    /// again. The copy holds a whole screen's colour and depth, as does the frame that it is copied into.
    bool keeps_still = true;

private:
    Vec2 PixelOrigin() const;
    Vec2 PixelSize() const;
    /// Half the width and height in view at that distance.
    Vec2 HalfExtent(float distance) const;

    std::vector<Ref<Camera>> stack_;
};

}  // namespace engine
