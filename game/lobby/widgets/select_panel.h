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
    void Offer(std::string_view button, const std::string& caption, Action action);
};

}  // namespace game
