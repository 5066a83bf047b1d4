#include "game/lobby/widgets/load_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/launch_resets.h"
#include "game/battle_view/control/battle.h"
#include "game/data/tables/config.h"
#include "game/flow/state.h"
#include "game/shell/map_manager.h"
#include "game/shell/sound_manager.h"

namespace game {
namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("LoadPanel", LoadPanel::Instance);

constexpr float kFillPerSecond = 0.5f;
// Seconds after the bar has filled.
constexpr float kActionDelay = 0.1f;
constexpr float kCloseDelay = 0.2f;

bool InBattle() {
    return State::cur_state == GameState::ss_battle || State::cur_state == GameState::ss_ofbattle ||
           State::cur_state == GameState::ss_newplayerguide;
}

}  // namespace

void LoadPanel::OnInit() {
    Instance = this;
    desc_ = Get<Label>("Anchor_bottom/des");
    pro_slider_ = Get<ProgressBar>("Anchor_bottom/pro_slider");
    anim_sprite_ = Child("Anchor_bottom/am_sprite");
    SetTextKey(desc_, "LoadPanel_001");
    ShowProgress();
}

void LoadPanel::OnParam(const Params& param) {
    autoclose_ = param.Get<bool>(0);
    mus_play_end_ = param.Text(1);
    func_ = {};
    // A screen that is asked for again while it closes must see the new load through.
    end_time_ = 0;
    end_state_ = false;
}

void LoadPanel::close(Action func) {
    func_ = std::move(func);
    autoclose_ = true;
}

void LoadPanel::directclose() {
    autoclose_ = true;
    Battle::LanGan();
}

void LoadPanel::OnUpdate() {
    const int percent = static_cast<int>(std::ceil(progress_ * 100));
    desc_->SetText(Config::Format(ScriptText("LoadPanel_002"), {percent}));

    const float loaded = LuaHelper::GetMapManager()->LoadProgress();
    progress_ = std::min(loaded > progress_ ? progress_ + Time::delta() * kFillPerSecond : loaded, 1.0f);
    ShowProgress();
    if (progress_ == 1) OnFull();
}

void LoadPanel::ShowProgress() {
    pro_slider_->SetValue(progress_);
    const float track = pro_slider_->object().Get<Widget>().size().x;
    anim_sprite_->SetLocalPosition({(progress_ - 0.5f) * track, anim_sprite_->local_position().y, 0});
}

void LoadPanel::OnFull() {
    SetTextKey(desc_, "LoadPanel_003");
    end_time_ += Time::delta();
    if (autoclose_) return End();
    if (InBattle()) return;  // It may still be catching up, and says when it is ready.
    CloseSelf();
    GUIRoot::ShowGUI("HallPanel", {});
}

void LoadPanel::End() {
    if (!end_state_ && end_time_ > kActionDelay) {
        end_state_ = true;  // First, so that an action that throws cannot keep the screen up for ever.
        if (!mus_play_end_.empty()) LuaHelper::GetSoundManager()->play_mus(mus_play_end_);
        func_();
    }
    if (end_state_ && end_time_ > kCloseDelay) CloseSelf();
}

}  // namespace game
