#include "game/shell/event_gate.h"

#include <algorithm>
#include <ranges>

#include "engine/core/split.h"

namespace game {

void EventGate::EnableButtonClickLimit(std::string_view name) {
    if (name.empty()) return DisableButtonClickLimit();
    std::vector<std::string> names;
    for (const std::string_view piece : engine::Split(name, ',')) names.emplace_back(piece);
    disable_button_list = std::move(names);
}

bool EventGate::Admits(std::string_view widget_name) const {
    return !_cancel_UI_Click_Response &&
           std::ranges::find(disable_button_list, widget_name) == disable_button_list.end();
}

bool EventGate::AdmitClick(std::string_view widget_name) {
    if (!Admits(widget_name)) return false;
    click_btn_name = widget_name;
    return true;
}

}  // namespace game
