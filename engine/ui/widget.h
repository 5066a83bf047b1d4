#pragma once

#include <optional>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class Painter;

/// A rectangle of the interface, and the base of all that is drawn. By itself it is an invisible frame that
/// hit boxes, anchors and scroll views can measure.
class Widget : public Component {
public:
    static constexpr std::string_view kTypeName = "Widget";

    virtual Vec2 size() const { return size_; }
    virtual void SetSize(Vec2 size) { size_ = glm::max(size, 0.0f); }
    /// Rounded up to whole units.
    int width() const;
    int height() const;
    void SetWidth(float width) { SetSize({width, size().y}); }
    void SetHeight(float height) { SetSize({size().x, height}); }

    /// The point of the rectangle that lies at the object's position.
    Pivot pivot() const { return pivot_; }
    void SetPivot(Pivot pivot) { pivot_ = pivot; }
    /// In the object's space.
    Rect area() const;

    /// Tints this widget alone.
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    /// Fades this widget and everything below its object.
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

    /// Higher is in front within the panel; equal depths go in tree order. With none it takes its parent's.
    std::optional<int> depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }

    /// `opacity` is the product of every alpha from the root down to here.
    virtual void Paint(Painter& /*painter*/, float /*opacity*/) const {}

    void Load(const Data& data) override;
    bool SetProperty(std::string_view name, const Vec4& value) override;

private:
    Vec2 size_;
    Pivot pivot_ = Pivot::kCenter;
    Color color_;
    float alpha_ = 1;
    std::optional<int> depth_;
};

/// The rectangle of the object's widget, or else of its clipping panel, in its own space.
std::optional<Rect> AreaOf(const Object& object);

/// The upright box round a rectangle of the object's space, in interface space.
Rect ToInterface(const Object& object, const Rect& area);

/// Fades an object through its panel, or else its widget; one that has neither is given a panel.
void SetAlpha(Object& object, float alpha);

inline Color Faded(Color color, float opacity) { return color.WithAlpha(color.a * opacity); }

}  // namespace engine::ui
