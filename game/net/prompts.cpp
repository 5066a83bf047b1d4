#include "game/net/prompts.h"

#include "game/data/tables/config.h"
#include "game/shell/gui_root.h"

namespace game::prompts {

void ShowMask(const std::string& text) { GUIRoot::ShowGUI("MaskPanel", {text}); }

void HideMask() { GUIRoot::HideGUI("MaskPanel", true); }

void ShowNotice(const std::string& text) { GUIRoot::ShowGUI("MessagePanel", {text}); }

void ShowNoticeKey(const std::string& key) { ShowNotice(Config::get_t_script_str(key)); }

void ShowDialog(const std::string& text, const std::string& button_key, Action action) {
    Params arguments = {text, Config::get_t_script_str(button_key)};
    if (action) arguments.push_back(std::move(action));
    GUIRoot::ShowGUI("SelectPanel", arguments);
}

void ShowDialogKey(const std::string& key, const std::string& button_key, Action action) {
    ShowDialog(Config::get_t_script_str(key), button_key, std::move(action));
}

}  // namespace game::prompts
