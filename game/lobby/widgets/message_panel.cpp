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
    if (line_height_ == 0) line_height_ = board.height();
    board.SetHeight(std::max(line_height_, static_cast<float>(label.height()) + kBoardMarginsHigh));
    time_ = kLifeSeconds;
    PlaySound("hint");
}

void MessagePanel::OnUpdate() {
    time_ -= Time::delta();
    if (time_ <= 0) return CloseSelf();
    Get<Panel>().SetAlpha(time_ / kFadeSeconds);
}

}  // namespace game
