#pragma once

#include "game/shell/prelude.h"

namespace game {

/// Swallows every touch while a request is under way: `{text}`, or `{}` for the usual one. Whoever opens it
/// must close it.
class MaskPanel : public BEventListener {
public:
    void OnParam(const Params& param) override {
        SetText("desc", param.empty() ? ScriptText("MaskPanel_001") : param.Text(0));
    }
};

}  // namespace game
