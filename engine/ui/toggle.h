#pragma once

#include "engine/core/event.h"
#include "engine/ui/listener.h"

namespace engine::ui {

/// An on-off switch that a click flips, by mouse or finger; its mark child is shown while it is on. The
/// object still needs a hit area, and a Button to shrink under the press.
class Toggle : public Component, public PointerHandler {
public:
    static constexpr std::string_view kTypeName = "Toggle";

    bool is_on() const { return on_; }
    /// Tells `on_change` only when the state changes.
    void SetOn(bool on);

    /// Whoever changed the state.
    Event<> on_change;

    void OnClick() override { SetOn(!on_); }
    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override;

private:
    void OnCreate() override { Show(); }
    void Show();

    bool on_ = false;
    Ref<Object> mark_;
};

}  // namespace engine::ui
