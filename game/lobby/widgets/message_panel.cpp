#include "game/lobby/widgets/message_panel.h"

namespace game {
namespace {

constexpr float kLifeSeconds = 5;
constexpr float kFadeSeconds = 2;
constexpr int kShortText = 400;  ///< Fits the board as it is.
constexpr int kBoardMargins = 100;

}  // namespace

void MessagePanel::OnParam(const Params& param) {
    Label& label = Get<Label>("Anchor_top/baseboard/des");
    label.SetText(param.Text(0));
    if (label.width() > kShortText)
        Get<Widget>("Anchor_top/baseboard").SetWidth(label.width() + kBoardMargins);
    time_ = kLifeSeconds;
    PlaySound("hint");
}

void MessagePanel::OnUpdate() {
    time_ -= Time::delta();
    if (time_ <= 0) return CloseSelf();
    Get<Panel>().SetAlpha(time_ / kFadeSeconds);
}

}  // namespace game
