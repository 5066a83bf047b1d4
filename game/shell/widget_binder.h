#pragma once

#include <string>
#include <string_view>

#include "game/shell/engine_names.h"
#include "game/shell/event_gate.h"

namespace game {

/// Connects widgets to callbacks through a gate of its own. An empty widget or callback binds nothing.
class WidgetBinder : public Component, public EventGate {
public:
    using WidgetAction = Callback<void(Object& go)>;
    using FlagAction = Callback<void(Object& go, bool state)>;
    using DragAction = Callback<void(Object& go, Vec2 delta)>;

    // A widget has one slot for each of these: binding again replaces, whichever binder did it.

    /// Plays the interface sound first, when one is named.
    void RegisterOnClick(Ref<Object> go, WidgetAction d, const std::string& sound = {});
    void RegisterOnHover(Ref<Object> go, FlagAction d);
    /// Releases skip the gate, so that nothing stays pressed when input is restricted.
    void RegisterOnPress(Ref<Object> go, FlagAction d);
    void RegisterOnDrag(Ref<Object> go, DragAction d);
    /// Of the scroll view on `go`.
    void RegisterOnDragFinished(Ref<Object> go, Action d);

    // These accumulate: binding twice calls twice.

    /// Of the text input on `go`.
    void RegisterOnSubmit(Ref<Object> go, WidgetAction d);
    /// Of the popup list, slider or text input on `go`.
    void RegisterOnChange(Ref<Object> go, WidgetAction d);

    /// Plays an interface sound over whatever is playing; nothing when there is no such sound.
    virtual void PlaySound(const std::string& name);

private:
    Action Gated(Ref<Object> go, WidgetAction d);
};

}  // namespace game
