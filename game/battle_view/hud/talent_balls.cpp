#include "game/battle_view/hud/talent_balls.h"

#include "game/battle_view/hud/battle_panel.h"
#include "game/battle_view/hud/talent_tip.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/shell/prelude.h"

namespace game {
namespace {

constexpr float kPitch = 112;
constexpr float kLargestScale = 0.8f;

}  // namespace

TalentBalls::TalentBalls(BattlePanel& hud)
    : hud_(hud),
      talentBall_panel_(hud.Child("Bottom/foodsIcon")),
      talentBall_res_(hud.Child("Bottom/food_item")) {}

void TalentBalls::Show(const TalentLevels& owned) {
    for (const auto& [id, level] : owned) {
        Object& ball = GetTalentBallByID(id);
        ball.SetLocalPosition(Vec3(SlotOf(owned, id), 0));
        ball.Get<Label>("sprite/num").SetText(std::to_string(level));
    }
    for (const auto& [id, ball] : talent_ball_pools_) ball->SetActive(owned.contains(id));
    if (owned.empty()) return;
    const float fitting_scale = row().Get<Widget>().size().x / (kPitch * owned.size());
    row().SetLocalScale(Vec3(std::min(kLargestScale, fitting_scale)));
}

Vec2 TalentBalls::SlotOf(const TalentLevels& owned, int talent_id) {
    const auto index = std::distance(owned.begin(), owned.find(talent_id));
    return {kPitch * (index - (std::ssize(owned) - 1) / 2.0f), 0};
}

Object& TalentBalls::GetTalentBallByID(int talent_ball_id) {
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
