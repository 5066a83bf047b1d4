/*
 * Reaches into a window by child name to set text and pictures, bind actions and switch children
 * on or off. The UIExtension functions turn the window pointer into a reference through Checked,
 * look the child up, do their work if the needed widget is there, and hand the window back or pass
 * the call on to it. Value listeners go through Rebind, which stores the subscription on the
 * widget's own object. Clicks take another way: they overwrite the single on_click handler of the
 * child's listener.
 */
#include "host/services/ui/ui_extension.h"

#include <algorithm>
#include <map>

#include "engine/core/subscription.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/listener.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_input.h"
#include "engine/ui/texture.h"
#include "engine/ui/toggle.h"
#include "host/core/client_console.h"
#include "host/core/game_object_extension.h"
#include "host/core/sound_manager.h"
#include "host/services/ui/ui_layer.h"

namespace Tavrin::UI {
namespace {

/// The value listeners that code has bound to one widget, one per event, so that a new binding replaces the
/// old.
class Bindings : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "WindowBindings";
    // Sliders, dropdowns and toggles use the key "value"; text inputs use "change", "submit" and
    // "end", so one input can hold three bindings at once.
    std::map<std::string, std::shared_ptr<engine::Subscription>> slots;
};

// Lets the functions below work on a reference: a null pointer ends here, before any child is
// looked up.
UIWindow& Checked(UIWindow* view) {
    if (!view) throw ArgumentNullException("view");
    return *view;
}

/// Replaces the widget's binding in the slot. The widget takes its starting value in between, so that neither
/// the old action nor the new one hears it.
template <class SetValue, class Subscribe>
void Rebind(engine::Object& child, const std::string& slot, SetValue set_value, Subscribe subscribe) {
    auto& slots = child.GetOrAddComponent<Bindings>().slots;
    // Dropping the stored pointer ends the old subscription. Leaving that to the assignment below
    // would be too late, since the old action would still be subscribed while set_value runs.
    slots.erase(slot);
    set_value();
    slots[slot] = std::make_shared<engine::Subscription>(subscribe());
}

}  // namespace

void SetLabelText(engine::Object& object, const Value& value) {
    const auto label = object.GetComponent<engine::ui::Label>();
    // Tested before the value, so an absent value raises nothing on an object that has no label.
    if (!label) return;
    if (!value) throw ArgumentNullException("value");
    label->SetText(value.ToText());
}

bool IsButton(const engine::Object& object) {
    return static_cast<bool>(object.GetComponent<engine::ui::Button>());
}

void PlayClickSound(const std::string& path) {
    if (!path.empty()) Client::Music::PlayOneShortEffectSound(path);
}

namespace UIExtension {

UIWindow& SetText(UIWindow* view, const std::string& name, const Value& value) {
    UIWindow& window = Checked(view);
    if (const auto child = window.GetChild(name)) SetLabelText(*child, value);
    return window;
}

UIWindow& SetText(UIWindow* view, engine::Ref<engine::Object> object, const Value& value) {
    UIWindow& window = Checked(view);
    if (object) SetLabelText(*object, value);
    return window;
}

UIWindow& SetTexture2D(UIWindow* view, const std::string& name,
                       std::shared_ptr<const engine::Image> texture) {
    UIWindow& window = Checked(view);
    const auto child = window.GetChild(name);
    // Two things can be missing, the child and its widget; the conditional keeps GetComponent from
    // being called on a missing child and folds both cases into one empty reference.
    if (const auto picture = child ? child->GetComponent<engine::ui::Texture>() : nullptr)
        picture->SetImage(std::move(texture));
    return window;
}

// A null sprite is not filtered out: it reaches the widget's SetArt as it is.
UIWindow& SetSprite(UIWindow* view, const std::string& name, const engine::ui::SpriteArt* sprite) {
    UIWindow& window = Checked(view);
    const auto child = window.GetChild(name);
    if (const auto widget = child ? child->GetComponent<engine::ui::Sprite>() : nullptr)
        widget->SetArt(sprite);
    return window;
}

UIWindow& SetSprite(UIWindow* view, const std::string& name, const std::string& path) {
    UIWindow& window = Checked(view);
    // The child is handed on even when it was not found, so skipping a missing one is left to
    // GameObjectExtension here and in the three functions that follow.
    GameObjectExtension::SetSprite(window.GetChild(name), path);
    return window;
}

UIWindow& SetTexture2D(UIWindow* view, const std::string& name, const std::string& path) {
    UIWindow& window = Checked(view);
    GameObjectExtension::SetTexture2D(window.GetChild(name), path);
    return window;
}

UIWindow& SetSpriteAsync(UIWindow* view, const std::string& name, const std::string& path) {
    UIWindow& window = Checked(view);
    GameObjectExtension::SetSpriteAsync(window.GetChild(name), path);
    return window;
}

UIWindow& SetTexture2DAsync(UIWindow* view, const std::string& name, const std::string& path) {
    UIWindow& window = Checked(view);
    GameObjectExtension::SetTexture2DAsync(window.GetChild(name), path);
    return window;
}

UIWindow& OnClick(UIWindow* view, const std::string& name, std::function<void()> action,
                  const std::string& clickSoundPath) {
    UIWindow& window = Checked(view);
    const auto child = window.GetChild(name);
    // The Button is needed only as a mark that the child is clickable; the handler itself goes on
    // the child's Listener.
    if (!child || !IsButton(*child)) return window;
    // The handler is assigned, not added, which is why one call removes what was bound before. The
    // sound path is captured by copy, because the parameter refers to a string of the caller's
    // that may be gone when the click comes.
    engine::ui::Listener::Of(*child).on_click = {
        *child, [action = std::move(action), clickSoundPath](engine::Object&) {
            PlayClickSound(clickSoundPath);
            Client::Console::Guarded(action);
        }};
    return window;
}

UIWindow& OnClick(UIWindow* view, const std::string& name, std::function<void(const std::any&)> action,
                  std::any args, const std::string& clickSoundPath) {
    // The arguments are fixed at binding time: each click passes the same std::any, unlike a list
    // row's click, which reads the row's data at that moment. Sound, guarding and the button test
    // come from the overload above.
    return OnClick(
        view, name, [action = std::move(action), args = std::move(args)] { action(args); }, clickSoundPath);
}

UIWindow& OnSliderValueChange(UIWindow* view, const std::string& name,
                              std::function<void(const std::any&)> action, float value) {
    UIWindow& window = Checked(view);
    const auto child = window.GetChild(name);
    const auto slider = child ? child->GetComponent<engine::ui::ProgressBar>() : nullptr;
    if (!slider) return window;
    // The action reads the slider through this bare pointer, so the bar has to stay on the child
    // for as long as the binding does.
    engine::ui::ProgressBar* bar = slider.get();
    Rebind(
        *child, "value", [&] { bar->SetValue(value); },
        [&] {
            // The std::any is built from what bar->value() returns, so the action must cast to
            // exactly that type; std::any_cast to another number type throws.
            return bar->on_change.Subscribe(
                {*child, [bar, action = std::move(action)] { action(bar->value()); }});
        });
    return window;
}

namespace {

// Shared body of the three input field functions, which differ only in the slot and in the event,
// given as a pointer to a member of TextInput.
UIWindow& BindInput(UIWindow* view, const std::string& name, const char* slot,
                    engine::Event<> engine::ui::TextInput::*event,
                    std::function<void(const std::string&)> action, const std::string& defaultvalue) {
    UIWindow& window = Checked(view);
    const auto child = window.GetChild(name);
    const auto input = child ? child->GetComponent<engine::ui::TextInput>() : nullptr;
    if (!input) return window;
    engine::ui::TextInput* field = input.get();
    // Each call resets the field's text to its own default, so when several events of one field
    // are bound in turn, the last default stays. Bindings in the other slots are kept.
    Rebind(
        *child, slot, [&] { field->SetValue(defaultvalue); },
        [&] {
            // The text is read when the event fires, not when the action is bound.
            return (field->*event).Subscribe({*child, [field, action = std::move(action)] {
                                                  action(field->value());
                                              }});
        });
    return window;
}

}  // namespace

UIWindow& OnInputFieldValueChange(UIWindow* view, const std::string& name,
                                  std::function<void(const std::string&)> action,
                                  const std::string& defaultvalue) {
    return BindInput(view, name, "change", &engine::ui::TextInput::on_change, std::move(action),
                     defaultvalue);
}

UIWindow& OnInputFieldSubmit(UIWindow* view, const std::string& name,
                             std::function<void(const std::string&)> action,
                             const std::string& defaultvalue) {
    return BindInput(view, name, "submit", &engine::ui::TextInput::on_submit, std::move(action),
                     defaultvalue);
}

UIWindow& OnInputFieldEndEdit(UIWindow* view, const std::string& name,
                              std::function<void(const std::string&)> action,
                              const std::string& defaultvalue) {
    return BindInput(view, name, "end", &engine::ui::TextInput::on_end_edit, std::move(action), defaultvalue);
}

UIWindow& OnDropdownValueChange(UIWindow* view, const std::string& name,
                                std::function<void(const std::any&)> action, int value) {
    UIWindow& window = Checked(view);
    const auto child = window.GetChild(name);
    const auto list = child ? child->GetComponent<engine::ui::PopupList>() : nullptr;
    if (!list) return window;
    engine::ui::PopupList* popup = list.get();
    // The popup holds its choice as a value, so the index is found by comparing. The first equal
    // item wins: with items A, B, A, choosing the third reports 0. A value that is not among the
    // items reports -1. The lambda copies only the pointer, so it sees the items as they are at
    // the time of the event.
    const auto index_of = [popup] {
        const auto& items = popup->items();
        const auto found = std::find(items.begin(), items.end(), popup->value());
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    };
    Rebind(
        *child, "value",
        [&] {
            // An index outside the list leaves the choice as it was, and the action is still
            // bound. With three items, 0 to 2 are applied, while -1 and 3 change nothing.
            if (value >= 0 && value < static_cast<int>(popup->items().size()))
                popup->SetValue(popup->items()[static_cast<std::size_t>(value)]);
        },
        [&] {
            // index_of returns an int, so the action must cast the std::any to int.
            return popup->on_change.Subscribe(
                {*child, [index_of, action = std::move(action)] { action(index_of()); }});
        });
    return window;
}

UIWindow& OnToggleValueChange(UIWindow* view, const std::string& name, std::function<void(bool)> action,
                              bool value) {
    UIWindow& window = Checked(view);
    const auto child = window.GetChild(name);
    const auto found = child ? child->GetComponent<engine::ui::Toggle>() : nullptr;
    if (!found) return window;
    engine::ui::Toggle* toggle = found.get();
    Rebind(
        *child, "value", [&] { toggle->SetOn(value); },
        [&] {
            // The state is read back from the toggle when it changes and passed as a plain bool,
            // with no cast needed in the action.
            return toggle->on_change.Subscribe(
                {*child, [toggle, action = std::move(action)] { action(toggle->is_on()); }});
        });
    return window;
}

UIWindow& Activated(UIWindow* view, const std::string& name) {
    UIWindow& window = Checked(view);
    if (const auto child = window.GetChild(name)) child->SetActive(true);
    return window;
}

UIWindow& Deactivated(UIWindow* view, const std::string& name) {
    UIWindow& window = Checked(view);
    if (const auto child = window.GetChild(name)) child->SetActive(false);
    return window;
}

UIWindow& ToLayer(UIWindow* view, int layer) {
    UIWindow& window = Checked(view);
    // This makes the layer's canvas if there is none yet and resets the root's position, rotation,
    // scale and anchor margins, so any placement of the root must come after it. A window without
    // a root object is left alone.
    UILayer::To(window, layer);
    return window;
}

// The list view functions only check the pointer; finding the child and its template, and keeping
// the views, is the window's own work.
std::shared_ptr<UIListView> GetOrAddListView(UIWindow* view, const std::string& name,
                                             const std::string& tempName) {
    return Checked(view).GetOrAddListView(name, tempName);
}

std::shared_ptr<UIListView> GetListView(UIWindow* view, const std::string& name) {
    return Checked(view).GetListView(name);
}

UIWindow& RemoveListView(UIWindow* view, const std::string& name) {
    return Checked(view).RemoveListView(name);
}

}  // namespace UIExtension
}  // namespace Tavrin::UI
