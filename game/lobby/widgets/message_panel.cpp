#include "game/lobby/widgets/message_panel.h"

#include <algorithm>

namespace game {
namespace {

constexpr float kLifeSeconds = 5;
constexpr float kFadeSeconds = 2;
constexpr float kBoardMargins = 100;

}  // namespace

void MessagePanel::OnInit() { least_width_ = Get<Widget>("Anchor_top/baseboard").size().x; }

void MessagePanel::OnParam(const Params& param) {
    Label& label = Get<Label>("Anchor_top/baseboard/des");
    label.SetText(param.Text(0));
    Get<Widget>("Anchor_top/baseboard")
        .SetWidth(std::max(least_width_, static_cast<float>(label.width()) + kBoardMargins));
    time_ = kLifeSeconds;
    PlaySound("hint");
}

void MessagePanel::OnUpdate() {
    time_ -= Time::delta();
    if (time_ <= 0) return CloseSelf();
    Get<Panel>().SetAlpha(time_ / kFadeSeconds);
}

}  // namespace game
