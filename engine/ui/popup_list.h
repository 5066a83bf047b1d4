/*
 * Declares a drop-down whose label shows the current value and whose rows are built from the items
 * when it opens. The two are independent: SetValue takes a text that is not among the items.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/ui/label.h"
#include "engine/ui/listener.h"

namespace engine::ui {

/// Shows one of several texts, and a list to choose from when clicked.
class PopupList : public Component, public PointerHandler {
public:
    static constexpr std::string_view kTypeName = "PopupList";

    const std::vector<std::string>& items() const { return items_; }
    // Changes neither the value nor rows already on show; the next Open uses the new items.
    void SetItems(std::vector<std::string> items) { items_ = std::move(items); }
    const std::string& value() const { return value_; }
    void SetValue(std::string value);

    /// Whoever changed the value.
    Event<> on_change;

    void OnClick() override;
    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override;

private:
    void OnCreate() override;
    void OnDisable() override { Close(); }
    void Open();
    void Close() { list_->SetActive(false); }

    std::vector<std::string> items_;
    std::string value_;
    Ref<Label> label_;
    Ref<Object> list_;
    Ref<Object> rows_;
    Ref<Object> row_template_;
};

}  // namespace engine::ui
