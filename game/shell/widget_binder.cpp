/*
 * Wraps callbacks in a test against the event gate and hangs them on widgets. The gate is asked by
 * the widget's name when an event fires, not when it is bound, so restrictions made later apply to
 * existing bindings. Presses and clicks ask AdmitClick, the other events ask Admits.
 */
#include "game/shell/widget_binder.h"

#include "engine/ui/listener.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_input.h"
#include "game/shell/lua_helper.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace ui = engine::ui;

void WidgetBinder::RegisterOnClick(Ref<Object> go, WidgetAction d, const std::string& sound) {
    if (!go || !d) return;
    const auto click = [this, d, sound](Object& widget) {
        // The gate comes before the sound, so a refused click is silent.
        if (!AdmitClick(widget.name())) return;
        if (!sound.empty()) PlaySound(sound);
        d(widget);
    };
    ui::Listener::Of(*go).on_click = {this, click};
}

void WidgetBinder::RegisterOnHover(Ref<Object> go, FlagAction d) {
    if (!go || !d) return;
    const auto hover = [this, d](Object& widget, bool is_over) {
        if (Admits(widget.name())) d(widget, is_over);
    };
    ui::Listener::Of(*go).on_hover = {this, hover};
}

void WidgetBinder::RegisterOnPress(Ref<Object> go, FlagAction d) {
    if (!go || !d) return;
    const auto press = [this, d](Object& widget, bool down) {
        if (!down || AdmitClick(widget.name())) d(widget, down);
    };
    ui::Listener::Of(*go).on_press = {this, press};
}

void WidgetBinder::RegisterOnDrag(Ref<Object> go, DragAction d) {
    if (!go || !d) return;
    const auto drag = [this, d](Object& widget, Vec2 delta) {
        if (Admits(widget.name())) d(widget, delta);
    };
    ui::Listener::Of(*go).on_drag = {this, drag};
}

void WidgetBinder::RegisterOnDragFinished(Ref<Object> go, Action d) {
    if (!go || !d) return;
    go->Get<ui::ScrollView>().on_drag_finished = Gated(go, {this, [d](Object&) { d(); }});
}

void WidgetBinder::RegisterOnSubmit(Ref<Object> go, WidgetAction d) {
    if (go && d) go->Get<ui::TextInput>().on_submit.Add(Gated(go, d));
}

void WidgetBinder::RegisterOnChange(Ref<Object> go, WidgetAction d) {
    if (!go || !d) return;
    // The first component found wins: a popup list that also carries a text input reports only its
    // own changes. The slider comes last, as the fallback.
    if (const auto list = go->GetComponent<ui::PopupList>()) return list->on_change.Add(Gated(go, d));
    if (const auto input = go->GetComponent<ui::TextInput>()) return input->on_change.Add(Gated(go, d));
    go->Get<ui::Slider>().on_change.Add(Gated(go, d));
}

void WidgetBinder::PlaySound(const std::string& name) {
    // Without a sound manager the click stays silent but its callback still runs.
    if (const auto sounds = LuaHelper::GetSoundManager()) sounds->play_sound(LoadInterfaceSound(name));
}

// Serves events that do not pass the widget along: the lambda keeps the reference and hands the
// object to the callback.
Action WidgetBinder::Gated(Ref<Object> go, WidgetAction d) {
    return {this, [this, go, d] {
                if (Admits(go->name())) d(*go);
            }};
}

}  // namespace game
