/*
 * Shows a hall view with a growing main_panel, and on closing keeps the root active for 0.2
 * seconds while the panel shrinks.
 */
#include "game/lobby/hall/pop_out.h"

namespace game {
namespace {

constexpr float kShrinkSeconds = 0.2f;

}  // namespace

void PopOut::Open() const {
    root_->SetActive(true);
    GUIRoot::UIEffectScalePos(main_panel(), true, GUIRoot::kGrow, Origin());
}

void PopOut::Close() const {
    GUIRoot::UIEffectScalePos(main_panel(), false, GUIRoot::kGrow, Origin());
    hall_.AddTimer(
        "HallPanel", [this] { Hide(); }, kShrinkSeconds);
}

}  // namespace game
