#include "game/lobby/widgets/message_panel.h"

namespace game {
namespace {

constexpr float kLifeSeconds = 5;
constexpr float kFadeSeconds = 2;
constexpr float kBoardMargins = 100;
/// Up to this width a text keeps the board as it is.
constexpr int kWidestOnTheBoard = 400;

}  // namespace

void MessagePanel::OnParam(const Params& param) {
    Label& label = Get<Label>("Anchor_top/baseboard/des");
    label.SetText(param.Text(0));
    if (label.width() > kWidestOnTheBoard)
        Get<Widget>("Anchor_top/baseboard").SetWidth(static_cast<float>(label.width()) + kBoardMargins);
    time_ = kLifeSeconds;
    PlaySound("hint");
}

void MessagePanel::OnUpdate() {
    time_ -= Time::delta();
    if (time_ <= 0) return CloseSelf();
    Get<Panel>().SetAlpha(time_ / kFadeSeconds);
}

}  // namespace game
