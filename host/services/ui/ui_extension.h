#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/image.h"
#include "engine/core/object.h"
#include "engine/ui/atlas.h"
#include "host/core/failures.h"
#include "host/core/value.h"
#include "host/services/ui/ui_window.h"

namespace Tavrin::UI {

// Widget-level helpers that windows and list rows share.

/// Sets the text of the object's label to the value's text; nothing without a label, and a failure naming
/// "value" for an absent value.
void SetLabelText(engine::Object& object, const Value& value);
bool IsButton(const engine::Object& object);
/// Plays the clip once; an empty path plays nothing.
void PlayClickSound(const std::string& path);

/// Operations on a window that reach one of its children by name. Each returns the window for chaining, skips
/// a child that is missing or lacks the widget it needs, and fails for an absent window, naming "view".
namespace UIExtension {

/// The label shows the value's text, whatever kind of value it is.
UIWindow& SetText(UIWindow* view, const std::string& name, const Value& value);
/// The same on an object that the caller holds, inside the window or not.
UIWindow& SetText(UIWindow* view, engine::Ref<engine::Object> object, const Value& value);
/// Shows the picture on the child's sprite widget.
UIWindow& SetSprite(UIWindow* view, const std::string& name, const engine::ui::SpriteArt* sprite);
/// Shows the picture on the child's texture widget.
UIWindow& SetTexture2D(UIWindow* view, const std::string& name, std::shared_ptr<const engine::Image> texture);
/// These load the picture at the path through the launcher's resources: now, or beside the frame and shown
/// once it has come.
UIWindow& SetSprite(UIWindow* view, const std::string& name, const std::string& path);
UIWindow& SetTexture2D(UIWindow* view, const std::string& name, const std::string& path);
UIWindow& SetSpriteAsync(UIWindow* view, const std::string& name, const std::string& path);
UIWindow& SetTexture2DAsync(UIWindow* view, const std::string& name, const std::string& path);
/// Replaces every click action bound before. What the action throws is logged, after the sound has played.
UIWindow& OnClick(UIWindow* view, const std::string& name, std::function<void()> action,
                  const std::string& clickSoundPath = "");
UIWindow& OnClick(UIWindow* view, const std::string& name, std::function<void(const std::any&)> action,
                  std::any args, const std::string& clickSoundPath = "");
/// The action gets the new value; the slider is set to `value` first, without telling it.
UIWindow& OnSliderValueChange(UIWindow* view, const std::string& name,
                              std::function<void(const std::any&)> action, float value);
UIWindow& OnInputFieldValueChange(UIWindow* view, const std::string& name,
                                  std::function<void(const std::string&)> action,
                                  const std::string& defaultvalue);
UIWindow& OnInputFieldSubmit(UIWindow* view, const std::string& name,
                             std::function<void(const std::string&)> action, const std::string& defaultvalue);
/// The action gets the text when the field loses the focus.
UIWindow& OnInputFieldEndEdit(UIWindow* view, const std::string& name,
                              std::function<void(const std::string&)> action,
                              const std::string& defaultvalue);
/// The action gets the chosen index.
UIWindow& OnDropdownValueChange(UIWindow* view, const std::string& name,
                                std::function<void(const std::any&)> action, int value);
/// The action gets the new state; the toggle is set to `value` first, without telling it.
UIWindow& OnToggleValueChange(UIWindow* view, const std::string& name, std::function<void(bool)> action,
                              bool value);
UIWindow& Activated(UIWindow* view, const std::string& name);
UIWindow& Deactivated(UIWindow* view, const std::string& name);
UIWindow& ToLayer(UIWindow* view, int layer);
std::shared_ptr<UIListView> GetOrAddListView(UIWindow* view, const std::string& name,
                                             const std::string& tempName);
/// Null when the window has no list view of that name.
std::shared_ptr<UIListView> GetListView(UIWindow* view, const std::string& name);
UIWindow& RemoveListView(UIWindow* view, const std::string& name);

/// The child's T, or nothing; an absent window gives nothing too.
template <class T>
engine::Ref<T> GetComponent(UIWindow* view, const std::string& name) {
    if (!view || !view->gameObject()) return nullptr;
    const auto child = view->GetChild(name);
    return child ? child->GetComponent<T>() : nullptr;
}

/// The child's T, added when it has none; nothing when the child is missing.
template <class T>
engine::Ref<T> GetOrAddComponent(UIWindow* view, const std::string& name) {
    if (!view || !view->gameObject()) return nullptr;
    const auto child = view->GetChild(name);
    return child ? engine::Ref<T>(child->GetOrAddComponent<T>()) : nullptr;
}

template <class T>
engine::Ref<T> AddComponent(UIWindow* view, const std::string& name) {
    return GetOrAddComponent<T>(view, name);
}

}  // namespace UIExtension

}  // namespace Tavrin::UI
