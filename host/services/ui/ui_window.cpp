/*
 * Ties a window's life to its root object and looks up the children its code works with. Awake
 * indexes the descendants by name, GetChild answers from that index, and the list views are built
 * on top of GetChild. Enable, Disable and Dispose run their callbacks before they touch the root.
 */
#include "host/services/ui/ui_window.h"

#include "host/core/failures.h"
#include "host/services/ui/ui_list_view.h"

namespace Tavrin::UI {

UIWindow::UIWindow() = default;
UIWindow::~UIWindow() = default;

void UIWindow::Awake(const Parameters&) {
    if (!gameObject_) return;
    gameObject_->Visit(engine::Search::kAll, [this](engine::Object& object) {
        cache.try_emplace(object.name(), engine::Ref<engine::Object>(object));  // The first of a name wins.
    });
}

void UIWindow::Dispose() {
    if (!gameObject_) return;
    // Walks a copy, so a callback may register another without upsetting the loop; the newcomer
    // waits for the next run.
    for (const auto& callback : std::vector(_evt_close)) callback();
    // Tested again because a callback may itself have destroyed the root.
    if (gameObject_) gameObject_->DestroyNow();
}

void UIWindow::Enable() {
    for (const auto& callback : std::vector(_evt_enable)) callback();
    if (gameObject_) gameObject_->SetActive(true);
}

void UIWindow::Disable() {
    for (const auto& callback : std::vector(_evt_disable)) callback();
    if (gameObject_) gameObject_->SetActive(false);
}

engine::Ref<engine::Object> UIWindow::GetChild(const std::string& name) {
    if (const auto found = cache.find(name); found != cache.end()) return found->second;
    engine::Ref<engine::Object> child = gameObject_ ? gameObject_->Find(name) : nullptr;
    // An absent child is stored as null too, so later calls skip the search.
    cache.emplace(name, child);
    return child;
}

std::shared_ptr<UIListView> UIWindow::GetOrAddListView(const std::string& name, const std::string& tempName) {
    if (const auto found = viewLists.find(name); found != viewLists.end()) return found->second;
    const auto root = GetChild(name);
    const auto item = GetChild(tempName);
    // Both children are checked before anything is stored, so a failed call leaves no entry in
    // `viewLists`.
    if (!root) throw ArgumentNullException(name);
    if (!item) throw ArgumentNullException(tempName);
    auto view = std::make_shared<UIListView>(root, item);
    viewLists.emplace(name, view);
    return view;
}

std::shared_ptr<UIListView> UIWindow::GetListView(const std::string& name) const {
    const auto found = viewLists.find(name);
    return found == viewLists.end() ? nullptr : found->second;
}

UIWindow& UIWindow::RemoveListView(const std::string& name) {
    if (const auto found = viewLists.find(name); found != viewLists.end()) {
        found->second->Dispose();
        viewLists.erase(found);
    }
    return *this;
}

}  // namespace Tavrin::UI
