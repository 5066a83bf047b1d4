/*
 * Claims completed achievements from the server one at a time and shows each in a pop-up.
 * AddHallAchieve queues, CheckHallAchieve decides whether the next may go, CMSG_ACHIEVE sends it,
 * and SMSG_ACHIEVE books the grant and opens the pop-up, whose closing starts the next round. Two
 * marks guard this: `hall_achieve_state` covers a claim or pop-up under way, and `claim_` an
 * answer still due, which can outlast the time-out. The toasts of a battle have a queue of their
 * own, stepped frame by frame.
 */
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
// One point per step: an achievement worth 10 points climbs for about 0.2 seconds after the delay.
constexpr float kBarSecondsPerPoint = 0.02f;

constexpr const char* kTimeOutTimer = "achieve_time_out";
constexpr const char* kResumeTimer = "achieve_resume";
constexpr float kResumeDelay = 1;

bool IsInHall() { return State::cur_state == GameState::ss_hall; }

/// Where a count to `points` stops: the first level from `from_level` up that takes at least as many points
/// (the top when none does), or the one below it when it takes more.
int LevelReached(int from_level, int points) {
    // With totals of 10, 30 and 60 for levels 1 to 3, a count from level 1 to 35 stops the loop at
    // 3, whose 60 is not 35, and gives 2. A count to 30 stops at 2 and matches it exactly, so it
    // also gives 2. Levels without a row are passed over.
    int level = from_level;
    for (; level < Config::max_achieve_level; ++level) {
        const tdic_achievement_reward* row = Config::get_t_achievement_reward(level);
        if (row && row->total_point >= points) break;
    }
    const tdic_achievement_reward* reached = Config::get_t_achievement_reward(level);
    return reached && reached->total_point == points ? level : level - 1;
}

}  // namespace

void AchieveAnimation::OnInit() {
    // Set before CloseBG, which works through it.
    Instance = this;
    OnReply(opclient_t::SMSG_ACHIEVE, &AchieveAnimation::SMSG_ACHIEVE);
    OnReply(opclient_t::SMSG_ERROR, &AchieveAnimation::SMSG_ERROR);
    CloseBG();
}

void AchieveAnimation::AddHallAchieve(int achieve_id, bool check) {
    // Ids without a table row are dropped here, so the pop-up can later use the row without
    // testing for it.
    if (!Instance || !Config::get_t_achievement(achieve_id)) return;
    Instance->hall_achieve_list.push_back({.achieve_id = achieve_id});
    if (!check && IsInHall()) CheckHallAchieve(false);
}

// When a test fails the entry stays queued, and it takes a later call to claim it: the next OK,
// the release of the hold, or the timer after a refusal.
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
    // Stops further claims; one already sent still opens its pop-up when the grant arrives.
    Instance->hall_delay_status = status;
    if (!status) CheckHallAchieve();
}

int AchieveAnimation::GetCurrentAchieveLevel() {
    // With a top level of 3 and totals of 10 and 30 below it, 20 points stop at 2 and give 1,
    // while 35 points pass both and give 3. Each level from 1 to the one below the top needs a
    // row, or `at` throws.
    for (int next = 1; next < Config::max_achieve_level; ++next) {
        if (self::player->achieve_point() < Config::t_achievement_reward.at(next).total_point)
            return next - 1;
    }
    return Config::max_achieve_level;
}

void AchieveAnimation::CMSG_ACHIEVE() {
    hall_achieve_state = true;
    // Leaves the queue when it is claimed, so a claim that is refused or times out is not sent
    // again from here.
    send_achieve = hall_achieve_list.front();
    hall_achieve_list.pop_front();
    claim_.Send(send_achieve.achieve_id);

    protocol::game::cmsg_achieve request;
    request.set_id(send_achieve.achieve_id);
    GameTcp::Send(opclient_t::CMSG_ACHIEVE, request, {opclient_t::SMSG_ACHIEVE});
    Log::Info("AchieveAnimation10");
    const auto give_up = [this] {
        // Does nothing once the pop-up is open, so a late timer cannot free the queue beneath it.
        // `claim_` is left alone, and the next claim still waits for the overdue answer.
        if (IsClaiming()) hall_achieve_state = false;
    };
    AddTimer(kTimeOutTimer, give_up, GameTcp::kDefaultWaitSeconds);
}

bool AchieveAnimation::AwaitsAnswer() { return claim_.outstanding(); }

void AchieveAnimation::SMSG_ACHIEVE() {
    Log::Info("AchieveAnimation11");
    // A grant with no claim outstanding is ignored.
    if (!claim_.Answer()) return;
    // An error meant for another request may have started this timer, which would otherwise forget
    // the claim and move on after the grant.
    RemoveTimer(kResumeTimer);
    // Level and points are read before the grant is booked, because the bar climbs from the old
    // values.
    send_achieve.now_level = GetCurrentAchieveLevel();
    send_achieve.now_point = self::player->achieve_point();
    rules::ClaimAchievement(*self::player, send_achieve.achieve_id);
    OpenHallAchieve(send_achieve);
    Message::add_message({.name = "refresh_all_achieve"});
}

void AchieveAnimation::SMSG_ERROR() {
    // Also after the time-out: a late refusal must not leave the claim awaiting an answer for good.
    if (!AwaitsAnswer()) return;
    // Lifts one of the two marks; the outstanding claim keeps the next from being sent until the
    // timer below has run.
    hall_achieve_state = false;
    // An error does not say which request it refuses. If it was another's, the grant is right behind it, and
    // must not be taken for that of the next claim. So the claim awaits it a moment longer.
    const auto resume = [this] {
        // No grant came in the meantime, so the refusal was this claim's and the queue may go on.
        claim_.Forget();
        if (IsInHall()) CheckHallAchieve(false);
    };
    AddTimer(kResumeTimer, resume, kResumeDelay);
}

void AchieveAnimation::OpenHallAchieve(const game::hall_achieve_data& entry) {
    const t_achievement& achievement = *Config::get_t_achievement(entry.achieve_id);
    // Set again because the time-out may have cleared it before a late grant got here.
    hall_achieve_state = true;
    Object& model = Child("normal_res");
    hall_achieve_obj = model.Clone(Child("Bottom"));
    hall_achieve_obj->SetLocalPosition(model.local_position());
    hall_achieve_obj->SetActive(true);

    Object& content = hall_achieve_obj->Child("content");
    SetText(content.Child("tiaodai/label"), achievement.name);
    SetText(content.Child("desc"), achievement.desc);
    IconPanel::SetIcon(content.Get<Sprite>("icon"), achievement.icon);
    // Clicks arrive in OnClick, which tells the buttons apart by object name.
    AddButtonEvent(content.Child("ok_btn"), "click");
    AddButtonEvent(content.Child("can_btn"), "click");

    // The bar is filled before the pop-up first shows, so it never shows the template's levels.
    hall_achieve_data = entry;
    // The type needs its namespace here, since the member of the same name hides it.
    game::hall_achieve_data& bar = hall_achieve_data;
    bar.sc = content.Get<ProgressBar>("slider");
    bar.l_level = content.Get<Label>("lb/achieve_level");
    bar.r_level = content.Get<Label>("next_level_lb");
    bar.arrow = content.Child("arrow");
    bar.final_level = LevelReached(bar.now_level, bar.now_point + achievement.point);
    bar.current_point = bar.now_point;
    ShowLevels();
    // Without a next level the bar is shown full.
    bar.sc->SetValue(Fraction().value_or(1));
    // Set last, when the widgets that the timer's step uses are in place.
    bar.init = true;
    AddRepeatTimer(kBarTimer, &AchieveAnimation::UpdateAchieveExpScroll, kBarDelay, kBarSecondsPerPoint);
    PlaySound("achievement");
}

void AchieveAnimation::OnClick(Object& go) {
    if (go.name() == "ok_btn") return CloseHallAchieve();
    if (go.name() == "can_btn") GUIRoot::ShowGUI("SharePanel", {share_mode::kShareOnly, "achieve_reach"});
}

void AchieveAnimation::UpdateAchieveExpScroll() {
    game::hall_achieve_data& bar = hall_achieve_data;
    // The timer goes on ticking after the count is finished, until CloseHallAchieve removes it.
    if (bar.finish || !bar.init) return;
    const std::optional<float> fraction = Fraction();
    if (!fraction) return;
    // Tests the count reached by the previous step. With level 2 at 30 points, the step that
    // brings the count to 30 still shows the bar below full; the one after it finds 1, raises the
    // level and goes on to 31.
    if (*fraction >= 1) {
        ++bar.now_level;
        ShowLevels();
        PlaySound("levelup");
    }
    if (bar.current_point < bar.now_point + Config::get_t_achievement(bar.achieve_id)->point)
        ++bar.current_point;
    else
        bar.finish = true;
    // On reaching the final level the bar drops to empty at once; at a level on the way it shows
    // full for one step.
    bar.sc->SetValue(*fraction >= 1 && bar.now_level == bar.final_level ? 0 : *fraction);
}

std::optional<float> AchieveAnimation::Fraction() const {
    const game::hall_achieve_data& bar = hall_achieve_data;
    const tdic_achievement_reward* next = Config::get_t_achievement_reward(bar.now_level + 1);
    if (!next) return std::nullopt;
    // A level that takes no points counts as full, which lets the climb pass it and avoids
    // dividing by zero.
    if (next->level_up_point <= 0) return 1;
    // If the next level is at 30 in total and takes 20, the climb starts at 10, and a count of 25
    // gives 15 / 20 = 0.75.
    const int climb_start = next->total_point - next->level_up_point;
    return static_cast<float>(bar.current_point - climb_start) / static_cast<float>(next->level_up_point);
}

void AchieveAnimation::ShowLevels() {
    const game::hall_achieve_data& bar = hall_achieve_data;
    bar.l_level->SetText(std::to_string(bar.now_level));
    bar.r_level->SetText(std::to_string(bar.now_level + 1));
    // At the final level there is nothing further to point to, so the next level and the arrow are
    // hidden.
    bar.r_level->object().SetActive(bar.now_level < bar.final_level);
    bar.arrow->SetActive(bar.now_level < bar.final_level);
}

void AchieveAnimation::CloseHallAchieve() {
    // Stopped before the pop-up is destroyed, as each step writes to its widgets.
    RemoveRepeatTimer(kBarTimer);
    hall_achieve_data.finish = true;
    hall_achieve_obj->Destroy();
    // Has to be cleared first, or the check below would return at once. That check passes no
    // status, so the next claim ignores a hold.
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
    // Nothing shown yet means the toast's first frame, so it appears and sounds once.
    if (shown <= 0) {
        if (toast) toast->SetActive(true);
        Instance->PlaySound("achievement");
    }
    shown += Time::real_delta();
    // A toast of 2 seconds at 0.5 seconds a frame gives way in its fourth frame. A position
    // without an entry reads as 0 seconds and is passed in a single frame.
    if (shown < queue.need_s[k]) return;
    shown = 0;
    queue.need_s[k] = 0;
    if (toast) toast->Destroy();
    ++queue.now_pos;
}

void AchieveAnimation::ClearFightQueue() {
    // Replaces the whole queue, so length, times and position go back to the start together.
    if (Instance) Instance->fightQueue = {};
}

void AchieveAnimation::CloseBG() {
    if (Instance) Instance->SetActive("Panel", false);
}

}  // namespace game
