#pragma once

#include "game/shell/prelude.h"

namespace game {

/// The dialog: `{text, caption, action}` for one button, `{text, yes, action, no, action}` for two. Actions
/// may be empty or left off the end. There is only ever one dialog: a new request takes over the open one.
class SelectPanel : public BEventListener {
public:
    void OnInit() override;
    void OnParam(const Params& param) override;

private:
    void ShowSingleDialog(const Params& param);
    void ShowDoubleDialog(const Params& param);
    void SingleSelect() { Choose(single_func_); }
    void DoubleSelectYes() { Choose(double_func_yes_); }
    void DoubleSelectNo() { Choose(double_func_no_); }
    /// By value: the action may refill the dialog.
    static void Choose(Action action);

    Action single_func_;
    Action double_func_yes_;
    Action double_func_no_;
};

}  // namespace game
