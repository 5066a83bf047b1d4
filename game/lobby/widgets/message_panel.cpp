#include "game/lobby/widgets/message_panel.h"

#include <algorithm>

namespace game {
namespace {

constexpr float kLifeSeconds = 5;
constexpr float kFadeSeconds = 2;
constexpr float kBoardMargins = 100;
/// Up to this width a text keeps the board as it is.
constexpr int kWidestOnTheBoard = 400;
/// The board's height over its text's, when a text too wide for the screen wraps onto more lines than one.
constexpr float kBoardMarginsHigh = 12;

}  // namespace

void MessagePanel::OnParam(const Params& param) {
    Label& label = Get<Label>("Anchor_top/baseboard/des");
    label.SetText(param.Text(0));
    Widget& board = Get<Widget>("Anchor_top/baseboard");
    if (label.width() > kWidestOnTheBoard) board.SetWidth(static_cast<float>(label.width()) + kBoardMargins);
    // A board of more lines than one keeps its top where one line's board has it, under the bars.
    if (line_height_ == 0) {
        line_height_ = board.height();
        line_centre_ = board.object().local_position();
    }
    const float height = std::max(line_height_, static_cast<float>(label.height()) + kBoardMarginsHigh);
    board.SetHeight(height);
    board.object().SetLocalPosition(line_centre_ - Vec3(0, (height - line_height_) / 2, 0));
    time_ = kLifeSeconds;
    PlaySound("hint");
}

void MessagePanel::OnUpdate() {
    time_ -= Time::delta();
    if (time_ <= 0) return CloseSelf();
    Get<Panel>().SetAlpha(time_ / kFadeSeconds);
}

}  // namespace game
