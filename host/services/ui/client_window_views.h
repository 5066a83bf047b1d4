#pragma once

#include <memory>
#include <typeindex>

#include "host/core/client_window.h"
#include "host/services/ui/window_manager.h"

/// The window section's operations on windows by class, which need the window layer.
namespace Tavrin::Client::Window {

inline std::shared_ptr<UI::UIWindow> GetOrOpen(const UI::WindowType& type,
                                               const UI::Parameters& parameters = {}) {
    return UI::WindowManager::instance().GetOrOpen(type, parameters);
}
/// Null stays null.
template <class T>
std::shared_ptr<T> GetOrOpen(const UI::Parameters& parameters = {}) {
    return std::dynamic_pointer_cast<T>(GetOrOpen(UI::WindowType::Of<T>(), parameters));
}
inline std::shared_ptr<UI::WindowTask> GetOrOpenAsync(const UI::WindowType& type,
                                                      const UI::Parameters& parameters = {}) {
    return UI::WindowManager::instance().GetOrOpenAsync(type, parameters);
}
template <class T>
std::shared_ptr<Execute::Runnable<std::shared_ptr<T>>> GetOrOpenAsync(const UI::Parameters& parameters = {}) {
    return UI::WindowManager::instance().GetOrOpenAsync<T>(parameters);
}
/// Null when the window is not open.
inline std::shared_ptr<UI::UIWindow> GetView(std::type_index type) {
    return UI::WindowManager::instance().GetUIView(type);
}
template <class T>
std::shared_ptr<T> GetView() {
    return std::dynamic_pointer_cast<T>(GetView(typeid(T)));
}
/// Closed and, once its animation has run, disposed.
inline void CloseView(const UI::WindowType& type) { UI::WindowManager::instance().RemoveUIView(type, false); }
template <class T>
void CloseView() {
    CloseView(UI::WindowType::Of<T>());
}

}  // namespace Tavrin::Client::Window
