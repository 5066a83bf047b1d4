#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Decides which widget events reach a panel. The tutorial uses it to narrow input down to one button.
class EventGate {
public:
    /// Drops every event until `Enable_UI_Click_Response`.
    void Cancel_UI_Click_Response() { _cancel_UI_Click_Response = true; }
    void Enable_UI_Click_Response() { _cancel_UI_Click_Response = false; }

    /// Blocks the widgets named in a comma-separated list, and only those. Names are not trimmed; an empty
    /// list blocks nothing.
    void EnableButtonClickLimit(std::string_view name);
    void DisableButtonClickLimit() { disable_button_list.clear(); }

    /// The widget last clicked or pressed down.
    const std::string& current_click_name() const { return click_btn_name; }
    void ResetCurrentClick() { click_btn_name.clear(); }

    bool Admits(std::string_view widget_name) const;
    /// `Admits`, remembering the name when it does.
    bool AdmitClick(std::string_view widget_name);

    bool _cancel_UI_Click_Response = false;
    std::vector<std::string> disable_button_list;
    std::string click_btn_name;
};

}  // namespace game
