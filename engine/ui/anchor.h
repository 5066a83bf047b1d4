#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine::ui {

/// Pins its object to a landmark of the screen or of its parent's area, or stretches it over one.
/// It writes the real local position and size, on creation and whenever that rectangle changes, and leaves
/// them alone in between. The screen is taken to be centred on the parent, so anchors move with a sliding
/// panel.
class Anchor : public Component {
public:
    static constexpr std::string_view kTypeName = "Anchor";

    /// From the landmark to the object; the node's own position until changed.
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset) {
        offset_ = offset;
        followed_.reset();
        Follow();
    }

    /// Room left inside the landmark's rectangle on each side; a stretched object fills the rest.
    void SetMargin(Edges margin) {
        margin_ = margin;
        followed_.reset();
        Follow();
    }

    void Load(const Data& data) override;

private:
    enum class Frame { kScreen, kParent };

    void OnCreate() override { Follow(); }
    void OnEnable() override { Follow(); }
    void OnLateUpdate() override { Follow(); }
    void Follow();
    void Place(const Rect& frame);
    std::optional<Rect> FrameArea() const;

    Frame frame_ = Frame::kScreen;
    Pivot landmark_ = Pivot::kCenter;
    Vec2 offset_;
    glm::bvec2 stretch_{false, false};
    Edges margin_;
    float fit_width_ = 0;
    std::optional<Rect> followed_;
};

}  // namespace engine::ui
