#pragma once

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "host/core/value.h"

namespace Tavrin::UI {

/// One row of a list view: a clone of the template with the data it shows.
class UIListViewItem {
public:
    explicit UIListViewItem(engine::Ref<engine::Object> item) : item_(item) {}

    void Init(std::any data) { data_ = std::move(data); }
    UIListViewItem& Enable();
    UIListViewItem& Disable();
    UIListViewItem& Active(const std::string& name, bool active);
    /// The item's own object for its own name, else a child or path below it; looked up afresh each time.
    engine::Ref<engine::Object> GetChild(const std::string& name) const;
    /// The action gets the item's data as it is when the click comes. What it throws is not caught.
    UIListViewItem& OnClick(const std::string& name, std::function<void(const std::any&)> action,
                            const std::string& soundPath = "");
    UIListViewItem& SetText(const std::string& name, const Value& value);
    /// These load the picture at the path through the launcher's resources: now, or beside the frame.
    UIListViewItem& SetSprite(const std::string& name, const std::string& path);
    UIListViewItem& SetTexture2D(const std::string& name, const std::string& path);
    UIListViewItem& SetSpriteAsync(const std::string& name, const std::string& path);
    UIListViewItem& SetTexture2DAsync(const std::string& name, const std::string& path);
    void Dispose();

    engine::Ref<engine::Object> item() const { return item_; }
    const std::any& data() const { return data_; }
    void set_data(std::any data) { data_ = std::move(data); }

private:
    engine::Ref<engine::Object> item_;
    std::any data_;
};

/// Keyed rows cloned from a template child, in the order they were added. Removed rows wait hidden in a
/// pool, so refilling a list makes no new objects.
class UIListView {
public:
    /// Hides the template.
    UIListView(engine::Ref<engine::Object> listRoot, engine::Ref<engine::Object> templ);

    /// The row of the key; an existing one is returned as it is, its data unchanged.
    std::shared_ptr<UIListViewItem> AddItem(const std::string& key, std::any data);
    std::shared_ptr<UIListViewItem> GetViewItem(const std::string& key) const;
    std::shared_ptr<UIListViewItem> First() const;
    std::shared_ptr<UIListViewItem> Last() const;
    int IndexOf(const std::string& key) const;
    UIListView& Remove(const std::string& key);
    UIListView& Clear();
    std::vector<std::shared_ptr<UIListViewItem>> GetListViews() const;
    /// Change nothing: rows stay in the order they were added.
    UIListView& Sort(const std::function<int(const UIListViewItem&, const UIListViewItem&)>&) {
        return *this;
    }
    UIListView& Refresh() { return *this; }
    /// Destroys the current rows; pooled ones stay, hidden.
    void Dispose();

    engine::Ref<engine::Object> listRoot() const { return listRoot_; }

private:
    engine::Ref<engine::Object> listRoot_;
    engine::Ref<engine::Object> template_;
    std::map<std::string, std::shared_ptr<UIListViewItem>> items;
    std::deque<std::shared_ptr<UIListViewItem>> cache;
    std::vector<std::string> sortList;
};

}  // namespace Tavrin::UI
