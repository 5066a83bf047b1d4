/*
 * Lays out one ball for each owned talent, in centred rows that grow upwards. Show makes or reuses
 * each ball, places it by SlotOf and hides pooled balls whose talent is not owned. It then has the
 * battle panel lift the talent panel by the height of the extra rows.
 */
#include "game/battle_view/hud/talent_balls.h"

#include "game/battle_view/hud/battle_panel.h"
#include "game/battle_view/hud/talent_tip.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/shell/prelude.h"

namespace game {

TalentBalls::TalentBalls(BattlePanel& hud)
    : hud_(hud),
      talentBall_panel_(hud.Child("Bottom/foodsIcon")),
      talentBall_res_(hud.Child("Bottom/food_item")),
      ball_pitch_(hud.Child("Bottom/ball_step").local_position().x) {}

void TalentBalls::Show(const TalentLevels& owned) {
    for (const auto& [id, level] : owned) {
        Object& ball = GetTalentBallByID(id);
        ball.SetLocalPosition(Vec3(SlotOf(owned, id), 0));
        ball.Get<Label>("sprite/num").SetText(std::to_string(level));
    }
    for (const auto& [id, ball] : talent_ball_pools_) ball->SetActive(owned.contains(id));
    hud_.LiftTalentPanel(row_pitch() * static_cast<float>(RowsFor(static_cast<int>(owned.size())) - 1));
}

int TalentBalls::RowsFor(int count) const {
    // At least one ball fits, even in a row narrower than the pitch, so the division below is
    // never by zero.
    const int fitting = std::max(1, static_cast<int>(row().Get<Widget>().size().x / ball_pitch_));
    // Rounds up: 7 balls with 5 fitting take 2 rows. No balls still count as one row, which makes
    // the lift 0.
    return std::max(1, (count + fitting - 1) / fitting);
}

// The talent must be among `owned`, which also keeps `per_row` above zero.
Vec2 TalentBalls::SlotOf(const TalentLevels& owned, int talent_id) const {
    const int count = static_cast<int>(owned.size());
    const int index = static_cast<int>(std::distance(owned.begin(), owned.find(talent_id)));
    // The rows are filled as evenly as they can be, the first along the bottom, so that the top one is never
    // a lone ball.
    const int rows = RowsFor(count);
    const int per_row = (count + rows - 1) / rows;
    const int line = index / per_row;
    const int in_line = std::min(per_row, count - line * per_row);
    return {ball_pitch_ * (index % per_row - (in_line - 1) / 2.0f), row_pitch() * line};
}

float TalentBalls::row_pitch() const { return talentBall_res_->Get<HitBox>().size().y; }

Object& TalentBalls::GetTalentBallByID(int talent_ball_id) {
    // The lookup inserts an empty reference for a new id, which marks first use.
    Ref<Object>& ball = talent_ball_pools_[talent_ball_id];
    if (ball) return *ball;
    ball = talentBall_res_->Clone(talentBall_panel_);
    ball->SetName(std::to_string(talent_ball_id));
    if (const t_talent* talent = Config::get_t_talent(talent_ball_id)) {
        IconPanel::SetIcon(ball->Get<Sprite>("sprite"), talent->icon);
    }
    BindTalentTip(hud_, *ball, talent_ball_id, false);
    return *ball;
}

}  // namespace game
