// The hall's notice prompt, its rewarded video, and what one channel's build does on a recharge.

#include "engine/core/parse_number.h"
#include "game/data/rules/economy.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/flow/grants.h"
#include "game/lobby/hall/hall_panel.h"
#include "game/lobby/hall/set_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/platform_config.h"
#include "game/shell/platform_receivers.h"
#include "game/shell/trace_log.h"

namespace game {
namespace {

constexpr std::string_view kVideoPlacement = "rewardedVideo";
constexpr int kVideoReplySeconds = 60;

}  // namespace

// The sign-in panel gives way to an unread notice, and opens here only while sign_finish is 0.
void HallPanel::ShowGongGao() {
    if (!OpenUnreadNotice() && self::player->sign_finish() == 0) GUIRoot::ShowGUI("SignPanel", {});
}

void HallPanel::OpenSignIn() {
    if (!OpenUnreadNotice()) GUIRoot::ShowGUI("SignPanel", {});
}

// Opens the notice only if there is one, gonggao_time is still 0 and its id is above
// max_gonggao_id. With a maximum of 7, notice "8" opens and "7" does not. SMSG_HAS_BATTLE hides
// SetPanel and sets gonggao_time back to 0, so the notice can open again afterwards.
bool HallPanel::OpenUnreadNotice() {
    const std::optional<std::string> id = SetPanel::CurrentNoticeId();
    if (!id || gonggao_time != 0 || tonumber(*id) <= static_cast<float>(self::max_gonggao_id)) return false;
    ++gonggao_time;
    GUIRoot::ShowGUI("SetPanel", {SetPanel::kOnNotice, *id});
    return true;
}

// Text that is no number is logged and counts as 0, which OpenUnreadNotice takes for a notice
// already read unless max_gonggao_id is negative.
float HallPanel::tonumber(const std::string& text) {
    const std::optional<float> number = engine::TryParseNumber<float>(text);
    if (!number) D::LogError(text + " 不可转换");
    return number.value_or(0);
}

void HallPanel::OpenVideo() {
    const uint64_t now = TimerManager::now();
    // Both times are unsigned, so the subtraction relies on this comparison having put next later
    // than now.
    if (const uint64_t next = self::player->advertisement_time(); now < next)
        return prompts::ShowNotice(
            Config::Format(ScriptText("HallPanel_028"), {TimeUtil::count_time(next - now)}));
    if (!AdsHelper::IsInitialized()) return;
    if (AdsHelper::IsReady(kVideoPlacement)) return AdsHelper::Show(kVideoPlacement);
    handleFinished();
}

// Only reports the video; the jewels are booked when SMSG_ADVERTISEMENT arrives.
void HallPanel::handleFinished() {
    GameTcp::Send(opclient_t::CMSG_ADVERTISEMENT, {opclient_t::SMSG_ADVERTISEMENT},
                  ScriptText("HallPanel_025"), kVideoReplySeconds);
}

void HallPanel::handleSkipped() { prompts::ShowNoticeKey("HallPanel_027"); }

void HallPanel::SMSG_ADVERTISEMENT() {
    self::player->set_advertisement_num(self::player->advertisement_num() + 1);
    self::player->set_advertisement_time(TimerManager::now());
    // The handler gets no message to read an amount from, so the reward comes from the rules.
    const Grants grants{.rewards = {{kRewardResource, kResourceJewel, rules::kJewelsPerVideo}}};
    grants.Book();
    grants.Show();
}

// The global handler has booked the purchase already.
void HallPanel::SMSG_RECHARGE() {
    if (platform_config_common::m_platform == "ios_kelptor") prompts::ShowNoticeKey("HallPanel_002");
}

}  // namespace game
