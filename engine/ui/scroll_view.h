#pragma once

#include <optional>

#include "engine/core/callback.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/panel.h"

namespace engine::ui {

/// Scrolls what is below its object, which must carry a clipping panel: it moves the object and shifts the
/// clip offset back by as much. Drags on its children, drags on its empty window and the wheel all scroll it.
class ScrollView : public HitArea {
public:
    static constexpr std::string_view kTypeName = "ScrollView";

    enum class Axis { kHorizontal, kVertical };

    Axis axis() const { return axis_; }
    /// The landmark of the content that a view at rest starts from.
    Pivot content_pivot() const { return content_pivot_; }
    Panel& panel() const;

    /// The box round every active widget in the view, in the object's space; a point at 0 when there is none.
    Rect ContentBounds() const;
    /// How far the content must move to be back within its limits: negative y when pulled past its bottom
    /// end.
    Vec2 ConstrainOffset() const;

    /// Moves the content at once; positive y shows what lies further down.
    void MoveBy(Vec2 delta);
    /// Stops, and undoes the scrolling so that the clip offset is 0.
    void Rewind();

    /// Eases the object's local position to `target`; a higher strength is quicker.
    void SpringTo(Vec2 target, float strength);
    /// Also ends the glide after a drag.
    void StopSpring() { spring_target_.reset(); }
    bool springing() const { return spring_target_.has_value(); }

    /// After a drag or a turn of the wheel, while the content may still be past its limit.
    Callback<void()> on_drag_finished;

    /// The pointer's side of scrolling, in interface units.
    void Drag(Vec2 delta);
    void EndDrag();
    /// Returns how far the content moved.
    Vec2 Wheel(float notches);

    /// The window, unless the template lets presses between the children through.
    Rect bounds() const override;
    void Load(const Data& data) override;
    void Remap(const CloneMap& /*map*/) override { on_drag_finished = nullptr; }

private:
    void OnAnimate() override;
    Vec2 AlongAxis(Vec2 vector) const;
    /// ConstrainOffset as it would be after moving by `travel`.
    Vec2 OffsetAfter(Vec2 travel) const;
    bool ShowsEverything() const;

    Axis axis_ = Axis::kVertical;
    Pivot content_pivot_ = Pivot::kTopLeft;
    bool solid_ = true;
    Vec2 dragged_this_frame_;
    Vec2 velocity_;
    std::optional<Vec2> spring_target_;
    float spring_strength_ = 0;
};

}  // namespace engine::ui
