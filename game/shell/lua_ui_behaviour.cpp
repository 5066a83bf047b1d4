/*
 * Binds widget events that are named by text to the Register calls of WidgetBinder. The type of
 * the callback picks the overload and the name then picks the event within it, so "hover" with a
 * WidgetAction binds nothing.
 */
#include "game/shell/lua_ui_behaviour.h"

#include "game/shell/lua_helper.h"
#include "game/shell/sound_manager.h"

namespace game {

void LuaUIBehaviour::AddButtonEvent(Ref<Object> go, std::string_view eventname, WidgetAction action) {
    // Dropped before anything is bound: the lambda for "onDragFinished" would count as filled even
    // around an empty action.
    if (!action) return;
    if (eventname == "click") RegisterOnClick(go, action);
    // This event hands over no widget, so the lambda keeps `go` and passes it on to the action.
    if (eventname == "onDragFinished") RegisterOnDragFinished(go, {this, [go, action] { action(*go); }});
    // The lobby names a text input's and a slider's events after their widgets as well.
    if (eventname == "EntrySubmit" || eventname == "UIInput") RegisterOnSubmit(go, action);
    if (eventname == "PopupList" || eventname == "RangeChange" || eventname == "UISlider")
        RegisterOnChange(go, action);
}

void LuaUIBehaviour::AddButtonEvent(Ref<Object> go, std::string_view eventname, FlagAction action) {
    if (eventname == "hover") RegisterOnHover(go, action);
    if (eventname == "press") RegisterOnPress(go, action);
}

void LuaUIBehaviour::AddButtonEvent(Ref<Object> go, std::string_view eventname, DragAction action) {
    if (eventname == "drag") RegisterOnDrag(go, action);
}

void LuaUIBehaviour::AddButtonSoundEvent(Ref<Object> go, std::string_view eventname, WidgetAction action,
                                         const std::string& sound) {
    if (eventname == "click") RegisterOnClick(go, action, sound);
}

void LuaUIBehaviour::PlaySoundEX(const std::string& name) {
    LuaHelper::GetSoundManager()->play_sound_ex(LoadInterfaceSound(name));
}

}  // namespace game
