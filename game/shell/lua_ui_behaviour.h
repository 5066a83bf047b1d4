#pragma once

#include <set>
#include <string>
#include <string_view>

#include "game/shell/widget_binder.h"

namespace game {

/// A second binder on every panel object, which names events by text. Its gate is separate from the panel's.
class LuaUIBehaviour : public WidgetBinder {
public:
    /// "click", "onDragFinished", "PopupList", "EntrySubmit" or "UIInput" (a text input's submit),
    /// "RangeChange" or "UISlider" (a slider's change); other names bind nothing.
    void AddButtonEvent(Ref<Object> go, std::string_view eventname, WidgetAction action);
    /// "hover" or "press".
    void AddButtonEvent(Ref<Object> go, std::string_view eventname, FlagAction action);
    /// "drag".
    void AddButtonEvent(Ref<Object> go, std::string_view eventname, DragAction action);
    /// "click".
    void AddButtonSoundEvent(Ref<Object> go, std::string_view eventname, WidgetAction action,
                             const std::string& sound);

    /// Cuts off the last sound played this way.
    void PlaySoundEX(const std::string& name);

    void AddEvent(std::string e) { events.insert(std::move(e)); }

private:
    std::set<std::string> events;
};

}  // namespace game
