/*
 * Implements the parts of a panel's base class that need no templates: event routing by name,
 * label helpers, message registration and named timers. Widget events pass through the handler
 * overloads in the header, which bind them to the panel. Message registrations end up in Hold and
 * last as long as the panel, whereas timers are handed by name to the shared TimerManager.
 */
#include "game/shell/b_event_listener.h"

#include "engine/ui/label.h"
#include "game/data/tables/text_tables.h"
#include "game/shell/gui_root.h"
#include "game/shell/lua_helper.h"
#include "game/shell/message_handlers.h"
#include "game/shell/timer_manager.h"
#include "game/shell/trace_log.h"

namespace game {

void BEventListener::AddButtonEvent(WidgetTarget go, std::string_view eventname) {
    const Ref<Object> widget = go.Resolve(object());
    // Clicks take the route with a sound, here an empty name.
    if (eventname == "click") AddButtonSoundEvent(widget, eventname, {});
    // Inside the lambda the argument types select the virtual OnHover(Object&, bool), not the
    // registering template of the same name. The same holds for press and drag.
    if (eventname == "hover") OnHover(widget, [this](Object& over, bool is_over) { OnHover(over, is_over); });
    if (eventname == "press") OnPress(widget, [this](Object& pressed, bool down) { OnPress(pressed, down); });
    if (eventname == "drag") OnDrag(widget, [this](Object& dragged, Vec2 delta) { OnDrag(dragged, delta); });
    // This event carries no widget, so the lambda keeps the resolved one and passes it on.
    if (eventname == "onDragFinished") OnDragFinished(widget, [this, widget] { OnDragFinished(*widget); });
}

void BEventListener::AddButtonSoundEvent(WidgetTarget go, std::string_view eventname,
                                         const std::string& sound) {
    const auto click = [this](Object& clicked) { OnClick(clicked); };
    // Any other event name is ignored.
    if (eventname == "click") OnClick(go, click, sound);
}

void BEventListener::SetText(WidgetTarget label, std::string text) const {
    const Ref<Object> holder = label.Resolve(object());
    // A path goes straight to Get, so that a mistake in it surfaces as an error. An object passed
    // directly is first checked for a label and skipped if it has none.
    if (label.is_path() || (holder && holder->GetComponent<engine::ui::Label>())) {
        holder->Get<engine::ui::Label>().SetText(std::move(text));
    }
}

void BEventListener::SetTextKey(WidgetTarget label, std::string_view key) const {
    SetText(label, ScriptText(key));
}

void BEventListener::SetActive(WidgetTarget obj, bool active) const {
    if (const Ref<Object> target = obj.Resolve(object())) target->SetActive(active);
}

void BEventListener::PlaySound(const std::string& name) {
    D::LogError("PlaySound name3:{0}", name);
    WidgetBinder::PlaySound(name);
}

void BEventListener::CloseSelf() {
    // Once closed, the name may already belong to a newer panel.
    if (IsAlive()) GUIRoot::HideGUI(object().name(), true);
}

void BEventListener::Listen(const std::string& name, Callback<void(const s_message&)> handler) {
    Hold(MessageHandlers::Add(name, {handler.owner(), handler}));
}

void BEventListener::ListenToServer(opclient_t opcode, Callback<void(std::string_view)> handler) {
    // The handler is copied into the lambda because it is called long after this method returns.
    // It receives a view of the message's buffer, so it must copy whatever it wants to keep.
    const auto pass_body = [handler](const s_net_message& message) { handler(message.buffer); };
    Hold(MessageHandlers::Add(opcode, {handler.owner(), pass_body}));
}

void BEventListener::StartTimer(const std::string& name, Action action, float time) {
    LuaHelper::GetTimerManager()->AddTimer(name, std::move(action), time);
}

void BEventListener::StartRepeatTimer(const std::string& name, Action action, float time, float rep) {
    LuaHelper::GetTimerManager()->AddRepeatTimer(name, std::move(action), time, rep);
}

void BEventListener::RemoveTimer(const std::string& name) {
    // Removal tolerates a missing manager, as there is then no timer to remove. RemoveRepeatTimer
    // does the same.
    if (const auto timers = LuaHelper::GetTimerManager()) timers->RemoveTimer(name);
}

void BEventListener::RemoveRepeatTimer(const std::string& name) {
    if (const auto timers = LuaHelper::GetTimerManager()) timers->RemoveRepeatTimer(name);
}

}  // namespace game
