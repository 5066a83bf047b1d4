#include "game/lobby/profile/achieve_animation.h"

#include "engine/core/launch_resets.h"
#include "game/data/rules/progress.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/flow/state.h"
#include "game/lobby/profile/level_up_panel.h"
#include "game/lobby/shop/share_mode.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/message.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/reward.pb.h"

namespace game {
namespace {

[[maybe_unused]] const bool kReset =
    engine::LaunchResets::Keep("AchieveAnimation", AchieveAnimation::Instance);

constexpr const char* kBarTimer = "achieve_level_up";
constexpr float kBarDelay = 0.17f;
constexpr float kBarSecondsPerPoint = 0.02f;

constexpr const char* kTimeOutTimer = "achieve_time_out";
constexpr const char* kResumeTimer = "achieve_resume";
constexpr float kResumeDelay = 1;

bool IsInHall() { return State::cur_state == GameState::ss_hall; }

}  // namespace

void AchieveAnimation::OnInit() {
    Instance = this;
    OnReply(opclient_t::SMSG_ACHIEVE, &AchieveAnimation::SMSG_ACHIEVE);
    OnReply(opclient_t::SMSG_ERROR, &AchieveAnimation::SMSG_ERROR);
    CloseBG();
}

void AchieveAnimation::AddHallAchieve(int achieve_id, bool check) {
    if (!Instance || !Config::get_t_achievement(achieve_id)) return;
    Instance->hall_achieve_list.push_back(achieve_id);
    if (!check && IsInHall()) CheckHallAchieve(false);
}

void AchieveAnimation::CheckHallAchieve(std::optional<bool> status) {
    const bool held = Instance && (Instance->hall_delay_status || LevelUpPanel::HoldsAchievements());
    if (!Instance || (status.has_value() && held)) return;
    // The claim can wait. Its time-out would take the place of the only dialog that offers to reconnect.
    if (!GameTcp::Isconnect()) return;
    // A later claim could not be answered before the one still awaiting its answer, and would be taken for
    // it.
    if (Instance->hall_achieve_state || Instance->AwaitsAnswer() || Instance->hall_achieve_list.empty())
        return;
    Instance->CMSG_ACHIEVE();
}

void AchieveAnimation::SetDelayStatus(bool status) {
    if (!Instance) return;
    Instance->hall_delay_status = status;
    if (!status) CheckHallAchieve();
}

int AchieveAnimation::GetCurrentAchieveLevel() {
    for (int next = 1; next < Config::max_achieve_level; ++next) {
        if (self::player->achieve_point() < Config::t_achievement_reward.at(next).total_point)
            return next - 1;
    }
    return Config::max_achieve_level;
}

void AchieveAnimation::CMSG_ACHIEVE() {
    hall_achieve_state = true;
    const int id = hall_achieve_list.front();
    send_achieve.Send(id);
    hall_achieve_list.pop_front();

    protocol::game::cmsg_achieve request;
    request.set_id(id);
    GameTcp::Send(opclient_t::CMSG_ACHIEVE, request, {opclient_t::SMSG_ACHIEVE});
    Log::Info("AchieveAnimation10");
    const auto give_up = [this] {
        if (IsClaiming()) hall_achieve_state = false;
    };
    AddTimer(kTimeOutTimer, give_up, GameTcp::kDefaultWaitSeconds);
}

bool AchieveAnimation::AwaitsAnswer() { return send_achieve.outstanding(); }

void AchieveAnimation::SMSG_ACHIEVE() {
    Log::Info("AchieveAnimation11");
    const std::optional<int> id = send_achieve.Answer();
    if (!id) return;
    RemoveTimer(kResumeTimer);
    OpenHallAchieve(*id, GetCurrentAchieveLevel(), self::player->achieve_point());
    rules::ClaimAchievement(*self::player, *id);
    Message::add_message({.name = "refresh_all_achieve"});
}

void AchieveAnimation::SMSG_ERROR() {
    // Also after the time-out: a late refusal must not leave the claim awaiting an answer for good.
    if (!AwaitsAnswer()) return;
    hall_achieve_state = false;
    // An error does not say which request it refuses. If it was another's, the grant is right behind it, and
    // must not be taken for that of the next claim. So the claim awaits it a moment longer.
    const auto resume = [this] {
        send_achieve.Forget();
        if (IsInHall()) CheckHallAchieve(false);
    };
    AddTimer(kResumeTimer, resume, kResumeDelay);
}

void AchieveAnimation::OpenHallAchieve(int achieve_id, int level, int points) {
    const t_achievement& achievement = *Config::get_t_achievement(achieve_id);
    hall_achieve_state = true;
    Object& model = Child("normal_res");
    hall_achieve_obj = model.Clone(Child("Bottom"));
    hall_achieve_obj->SetLocalPosition(model.local_position());
    hall_achieve_obj->SetActive(true);

    Object& content = hall_achieve_obj->Child("content");
    SetText(content.Child("tiaodai/label"), achievement.name);
    SetText(content.Child("desc"), achievement.desc);
    IconPanel::SetIcon(content.Get<Sprite>("icon"), achievement.icon);
    AddButtonEvent(content.Child("ok_btn"), "click");
    AddButtonEvent(content.Child("can_btn"), "click");

    level_bar_.emplace(*this, content, level, points, achievement.point);
    AddRepeatTimer(kBarTimer, &AchieveAnimation::UpdateAchieveExpScroll, kBarDelay, kBarSecondsPerPoint);
    PlaySound("achievement");
}

void AchieveAnimation::OnClick(Object& go) {
    if (go.name() == "ok_btn") return CloseHallAchieve();
    if (go.name() == "can_btn") GUIRoot::ShowGUI("SharePanel", {share_mode::kShareOnly, "achieve_reach"});
}

void AchieveAnimation::UpdateAchieveExpScroll() {
    if (level_bar_) level_bar_->UpdateAchieveExpScroll();
}

void AchieveAnimation::CloseHallAchieve() {
    RemoveRepeatTimer(kBarTimer);
    hall_achieve_obj->Destroy();
    hall_achieve_state = false;
    CheckHallAchieve();
}

void AchieveAnimation::UpdateFightAchieve() {
    if (!Instance) return;
    FightQueue& queue = Instance->fightQueue;
    const int k = queue.now_pos;
    if (k >= queue.Length) return;
    float& shown = queue.rtimes[k];
    const Ref<Object> toast = queue.objs[k];
    if (shown <= 0) {
        if (toast) toast->SetActive(true);
        Instance->PlaySound("achievement");
    }
    shown += Time::real_delta();
    if (shown < queue.need_s[k]) return;
    shown = 0;
    queue.need_s[k] = 0;
    if (toast) toast->Destroy();
    ++queue.now_pos;
}

void AchieveAnimation::ClearFightQueue() {
    if (Instance) Instance->fightQueue = {};
}

void AchieveAnimation::CloseBG() {
    if (Instance) Instance->SetActive("Panel", false);
}

}  // namespace game
