#include "game/lobby/widgets/select_panel.h"

#include "engine/core/guard.h"

namespace game {
namespace {

enum Argument : size_t { kText, kFirstCaption, kFirstAction, kSecondCaption, kSecondAction };

}  // namespace

void SelectPanel::OnInit() {
    OnClick("single_panel/single", &SelectPanel::SingleSelect);
    OnClick("double_panel/yes", &SelectPanel::DoubleSelectYes);
    OnClick("double_panel/no", &SelectPanel::DoubleSelectNo);
    object().SetActive(false);  // Until there is something to ask.
}

void SelectPanel::OnParam(const Params& param) {
    const bool two_buttons = param.size() > kSecondCaption;
    SetText("des", param.Text(kText));
    SetActive("single_panel", !two_buttons);
    SetActive("double_panel", two_buttons);
    two_buttons ? ShowDoubleDialog(param) : ShowSingleDialog(param);
    object().SetActive(true);
    GUIRoot::UIEffectScalePos(object(), true, GUIRoot::kBounce);
}

void SelectPanel::ShowSingleDialog(const Params& param) {
    SetText("single_panel/single/Label", param.Or(kFirstCaption, ScriptText("SelectPanel_001")));
    single_func_ = param.Or<Action>(kFirstAction);
}

void SelectPanel::ShowDoubleDialog(const Params& param) {
    SetText("double_panel/yes/Label", param.Text(kFirstCaption));
    SetText("double_panel/no/Label", param.Text(kSecondCaption));
    double_func_yes_ = param.Or<Action>(kFirstAction);
    double_func_no_ = param.Or<Action>(kSecondAction);
}

void SelectPanel::Choose(Action action) {
    // The dialog covers the screen, so it must go even when the action fails.
    engine::Guard("a dialog's action", action);
    // By name, so that a dialog which the action has opened goes too.
    GUIRoot::HideGUI("SelectPanel", true);
}

}  // namespace game
