#include "game/lobby/widgets/select_panel.h"

namespace game {
namespace {

enum Argument : size_t { kText, kFirstCaption, kFirstAction, kSecondCaption, kSecondAction };

}  // namespace

// Nothing shows until there is something to ask.
void SelectPanel::OnInit() { object().SetActive(false); }

void SelectPanel::OnParam(const Params& param) {
    const bool two_buttons = param.size() > kSecondCaption;
    SetText("des", param.Text(kText));
    SetActive("single_panel", !two_buttons);
    SetActive("double_panel", two_buttons);
    Offer(two_buttons ? "double_panel/yes" : "single_panel/single",
          param.Or(kFirstCaption, ScriptText("SelectPanel_001")), param.Or<Action>(kFirstAction));
    if (two_buttons) Offer("double_panel/no", param.Text(kSecondCaption), param.Or<Action>(kSecondAction));
    object().SetActive(true);
    GUIRoot::UIEffectScalePos(object(), true, GUIRoot::kBounce);
}

void SelectPanel::Offer(std::string_view button, const std::string& caption, Action action) {
    SetText(Child(button).Child("Label"), caption);
    OnClick(button, [action] {
        action();
        // By name, so that a dialog which the action has opened goes too.
        GUIRoot::HideGUI("SelectPanel", true);
    });
}

}  // namespace game
