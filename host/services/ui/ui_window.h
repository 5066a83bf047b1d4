#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace Tavrin::UI {

class UIListView;

/// The parameters a window opens with.
using Parameters = std::vector<std::any>;

/// The base of the launcher's windows: a root object made from a template, children found by name once per
/// instance, and callbacks around enabling, disabling and closing.
class UIWindow {
public:
    UIWindow();
    virtual ~UIWindow();
    UIWindow(const UIWindow&) = delete;
    UIWindow& operator=(const UIWindow&) = delete;

    /// Fills the child cache; the base ignores the parameters.
    virtual void Awake(const Parameters& parameters);
    /// Runs the close callbacks, then destroys the root object; nothing once it is gone.
    virtual void Dispose();
    /// Runs the enable callbacks, then shows the root object.
    virtual void Enable();
    /// Runs the disable callbacks, then hides the root object.
    virtual void Disable();

    /// A descendant by name, or a path below the root; a name found absent stays absent for this instance.
    engine::Ref<engine::Object> GetChild(const std::string& name);

    void OnListenerEnableCompletion(std::function<void()> callback) {
        _evt_enable.push_back(std::move(callback));
    }
    void OnListenerDisableCompletion(std::function<void()> callback) {
        _evt_disable.push_back(std::move(callback));
    }
    void OnListenerCloseCompletion(std::function<void()> callback) {
        _evt_close.push_back(std::move(callback));
    }

    /// The list view of that name, made from two children when it is new; fails when either is missing.
    std::shared_ptr<UIListView> GetOrAddListView(const std::string& name, const std::string& tempName);
    std::shared_ptr<UIListView> GetListView(const std::string& name) const;
    UIWindow& RemoveListView(const std::string& name);

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    engine::Ref<engine::Object> gameObject() const { return gameObject_; }
    void set_gameObject(engine::Ref<engine::Object> root) { gameObject_ = root; }

private:
    std::vector<std::function<void()>> _evt_enable;
    std::vector<std::function<void()>> _evt_disable;
    std::vector<std::function<void()>> _evt_close;
    std::string name_;
    engine::Ref<engine::Object> gameObject_;
    std::map<std::string, engine::Ref<engine::Object>> cache;
    std::map<std::string, std::shared_ptr<UIListView>> viewLists;
};

}  // namespace Tavrin::UI
