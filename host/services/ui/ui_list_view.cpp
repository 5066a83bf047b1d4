/*
 * Keeps keyed rows cloned from a hidden template and lets callers fill and wire each row through
 * its named children. AddItem enters a row in the map and in the key list; Remove and Clear hide
 * it and move it to the pool, where a later AddItem takes it before cloning a new one. The map
 * serves lookup and the list keeps the order, so both must hold the same keys.
 */
#include "host/services/ui/ui_list_view.h"

#include <algorithm>

#include "engine/ui/listener.h"
#include "host/core/game_object_extension.h"
#include "host/services/ui/ui_extension.h"

namespace Tavrin::UI {

UIListViewItem& UIListViewItem::Enable() {
    if (item_) item_->SetActive(true);
    return *this;
}

UIListViewItem& UIListViewItem::Disable() {
    if (item_) item_->SetActive(false);
    return *this;
}

UIListViewItem& UIListViewItem::Active(const std::string& name, bool active) {
    if (const auto child = GetChild(name)) child->SetActive(active);
    return *this;
}

engine::Ref<engine::Object> UIListViewItem::GetChild(const std::string& name) const {
    if (!item_) return nullptr;
    if (item_->name() == name) return item_;
    return item_->Find(name);
}

UIListViewItem& UIListViewItem::OnClick(const std::string& name, std::function<void(const std::any&)> action,
                                        const std::string& soundPath) {
    const auto child = GetChild(name);
    if (!child || !IsButton(*child)) return *this;
    engine::ui::Listener::Of(*child).on_click = {
        *child, [this, action = std::move(action), soundPath](engine::Object&) {
            PlayClickSound(soundPath);
            action(data_);
        }};
    return *this;
}

UIListViewItem& UIListViewItem::SetText(const std::string& name, const Value& value) {
    GameObjectExtension::SetText(GetChild(name), value);
    return *this;
}

UIListViewItem& UIListViewItem::SetSprite(const std::string& name, const std::string& path) {
    GameObjectExtension::SetSprite(GetChild(name), path);
    return *this;
}

UIListViewItem& UIListViewItem::SetTexture2D(const std::string& name, const std::string& path) {
    GameObjectExtension::SetTexture2D(GetChild(name), path);
    return *this;
}

UIListViewItem& UIListViewItem::SetSpriteAsync(const std::string& name, const std::string& path) {
    GameObjectExtension::SetSpriteAsync(GetChild(name), path);
    return *this;
}

UIListViewItem& UIListViewItem::SetTexture2DAsync(const std::string& name, const std::string& path) {
    GameObjectExtension::SetTexture2DAsync(GetChild(name), path);
    return *this;
}

void UIListViewItem::Dispose() {
    // Callers may still hold the row afterwards; its item_ then tests as empty, and the methods
    // above that check it do nothing.
    if (item_) item_->DestroyNow();
}

UIListView::UIListView(engine::Ref<engine::Object> listRoot, engine::Ref<engine::Object> templ)
    : listRoot_(listRoot), template_(templ) {
    // The template must exist, as it is used here without a test.
    template_->SetActive(false);
}

std::shared_ptr<UIListViewItem> UIListView::AddItem(const std::string& key, std::any data) {
    if (const auto found = items.find(key); found != items.end()) return found->second;
    std::shared_ptr<UIListViewItem> item;
    // A row disposed on its own has no object left to show.
    while (!cache.empty() && !cache.front()->item()) cache.pop_front();
    if (!cache.empty()) {
        // The row that has waited longest comes first. It keeps the texts, pictures and handlers
        // of its former use; only the data is replaced below.
        item = cache.front();
        cache.pop_front();
    } else {
        // The clone goes beside the template, under the same parent; listRoot_ is not used for
        // this.
        engine::Object& clone = template_->Clone(template_->parent());
        // GetChild compares names, so with the template's name restored a row answers to it.
        clone.SetName(template_->name());
        clone.SetLocalPosition({0, 0, 0});
        clone.SetLocalRotation(engine::Quat(1, 0, 0, 0));
        clone.SetLocalScale({1, 1, 1});
        item = std::make_shared<UIListViewItem>(engine::Ref<engine::Object>(clone));
    }
    items.emplace(key, item);
    sortList.push_back(key);
    // The data goes in before the row is shown.
    item->set_data(std::move(data));
    item->Enable();
    return item;
}

std::shared_ptr<UIListViewItem> UIListView::GetViewItem(const std::string& key) const {
    const auto found = items.find(key);
    return found == items.end() ? nullptr : found->second;
}

std::shared_ptr<UIListViewItem> UIListView::First() const {
    return sortList.empty() ? nullptr : GetViewItem(sortList.front());
}

std::shared_ptr<UIListViewItem> UIListView::Last() const {
    return sortList.empty() ? nullptr : GetViewItem(sortList.back());
}

int UIListView::IndexOf(const std::string& key) const {
    const auto found = std::find(sortList.begin(), sortList.end(), key);
    return found == sortList.end() ? -1 : static_cast<int>(found - sortList.begin());
}

UIListView& UIListView::Remove(const std::string& key) {
    const auto found = items.find(key);
    if (found == items.end()) return *this;
    found->second->Disable();
    cache.push_back(found->second);
    items.erase(found);
    // The key was in the map, so it is in the list too and the search cannot miss.
    sortList.erase(std::find(sortList.begin(), sortList.end(), key));
    return *this;
}

UIListView& UIListView::Clear() {
    // Rows enter the pool in list order. If the pool was empty, clearing a, b, c and adding x, y,
    // z gives x the object of a, y that of b and z that of c.
    for (const auto& key : sortList) {
        const auto& item = items.at(key);
        item->Disable();
        cache.push_back(item);
    }
    sortList.clear();
    items.clear();
    return *this;
}

// Returns a copy, so the caller may add or remove rows while walking through it.
std::vector<std::shared_ptr<UIListViewItem>> UIListView::GetListViews() const {
    std::vector<std::shared_ptr<UIListViewItem>> current;
    for (const auto& key : sortList) current.push_back(items.at(key));
    return current;
}

void UIListView::Dispose() {
    for (const auto& [key, item] : items) item->Dispose();
    items.clear();
    sortList.clear();
}

}  // namespace Tavrin::UI
