#include "game/lobby/widgets/gain_panel.h"

#include "engine/ui/tween.h"
#include "game/data/self.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/lobby/widgets/reward_icons.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

// The title fades in where the icons will be, a little right of the middle, and rises from the middle out of
// their way; then they pop in together.
constexpr float kTitleStepSeconds = 0.2f;
constexpr float kIconDelay = 0.6f;
constexpr float kIconSeconds = 0.5f;

}  // namespace

void GainPanel::OnInit() {
    reward_view_ = Get<ScrollView>("main_panel/reward_view");
    reward_root_ = Get<Grid>("main_panel/reward_view/reward_root");
    rows_at_ = reward_root_->object().local_position();
    GUIRoot::UIEffectScalePos(Child("main_panel"), true, GUIRoot::kBounce);
    OnClick("bg", &GainPanel::Dismiss);
    // The window between the icons is no part of the backdrop, but the hint says a tap anywhere closes.
    OnClick("main_panel/reward_view", &GainPanel::Dismiss);
}

void GainPanel::OnParam(const Params& param) {
    if (param.empty()) return CloseSelf();
    InitRewardList(param.Get<std::vector<Rds>>(0));
    AchieveAnimation::SetDelayStatus(true);
}

void GainPanel::InitRewardList(const std::vector<Rds>& rewards) {
    PlaySound("get_item");
    reward_root_->object().DestroyChildren();
    for (const Rds& reward : rewards) AddReward(reward);
    reward_root_->Reposition();
    ShowFirstRows(reward_root_->object().child_count());
    RaiseTitle();
}

void GainPanel::AddReward(const Rds& reward) {
    const Ref<Object> icon = AddRewardIcon(reward_root_->object(), reward, "gain_reward_res");
    if (!icon) return;
    SetActive(icon->Child("Sprite"), ShownCount(reward) >= 1);
    TweenManager::Add_Tween_Scale(icon, kIconSeconds, Vec3(0), Vec3(1), TweenManager::kBounceIn, kIconDelay);
}

void GainPanel::ShowFirstRows(int rewards) {
    const Grid& grid = *reward_root_;
    const int rows = grid.columns > 0 ? (rewards + grid.columns - 1) / grid.columns : 1;
    const int shown = static_cast<int>(reward_view_->panel().size().y / grid.cell.y);
    // The rows stay centred while they fit; past that the first ones line up where they would have been
    // and the rest hang below, to scroll into view.
    reward_view_->Rewind();
    reward_root_->object().SetLocalPosition(rows_at_ -
                                            Vec3(0, std::max(0, rows - shown) * grid.cell.y / 2, 0));
}

void GainPanel::RaiseTitle() {
    Object& title = Child("main_panel/title");
    if (const auto rising = title.GetComponent<engine::ui::TweenPosition>()) rising->SetEnabled(false);
    title.SetLocalPosition(Child("main_panel/title_start").local_position());
    TweenManager::Add_Tween_Alpha(title, kTitleStepSeconds, 0, 1, TweenManager::kEaseIn, kTitleStepSeconds);
    // Started late rather than delayed: a delayed tween would stand the title at its first place at once.
    AddTimer(
        "GainPanel",
        [this] {
            TweenManager::Add_Tween_Postion(
                Child("main_panel/title"), kTitleStepSeconds, Child("main_panel/title_from").local_position(),
                Child("main_panel/title_to").local_position(), TweenManager::kEaseIn, 0);
        },
        2 * kTitleStepSeconds);
}

void GainPanel::Dismiss() {
    CloseSelf();
    if (const int level = self::player->level(); self::old_level < level) {
        GUIRoot::ShowGUI("LevelUpPanel", {self::old_level, level});
        self::old_level = level;
    }
    AchieveAnimation::SetDelayStatus(false);
}

}  // namespace game
