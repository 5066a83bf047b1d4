#pragma once

#include <cstdint>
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
    virtual void SetSize(Vec2 size);
    /// Rounded up to whole units.
    int width() const;
    int height() const;
    void SetWidth(float width) { SetSize({width, size().y}); }
    void SetHeight(float height) { SetSize({size().x, height}); }

    /// The point of the rectangle that lies at the object's position.
    Pivot pivot() const { return pivot_; }
    void SetPivot(Pivot pivot);
    /// In the object's space.
    Rect area() const;

    /// Tints this widget alone.
    Color color() const { return color_; }
    void SetColor(Color color);
    /// Fades this widget and everything below its object.
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

    /// Higher is in front within the panel; equal depths go in tree order. With none it takes its parent's.
    std::optional<int> depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }

    /// `opacity` is the product of every alpha from the root down to here.
    virtual void Paint(Painter& /*painter*/, float /*opacity*/) const {}
    /// Moves on whenever what `Paint` draws may have changed, for the same transform, opacity and clip and
    /// the same pictures: a painter may keep what a widget drew for as long as these stay. No two widgets,
    /// nor two states of one, ever share a look.
    virtual std::uint64_t look() const { return look_.value; }

    void Load(const Data& data) override;
    bool SetProperty(std::string_view name, const Vec4& value) override;

protected:
    /// Every change to what `Paint` draws calls this.
    void Restyle() const { look_.Renew(); }

private:
    /// A copy, which may soon differ from its original, starts a look of its own.
    struct Look {
        Look() = default;
        Look(const Look& /*other*/) {}
        Look& operator=(const Look& /*other*/) {
            Renew();
            return *this;
        }
        void Renew() { value = Next(); }
        static std::uint64_t Next();

        std::uint64_t value = Next();
    };

    mutable Look look_;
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
