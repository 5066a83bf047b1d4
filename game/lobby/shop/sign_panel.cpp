/*
 * Shows seven days of sign-in rewards and claims today's. Six cells are cloned from a template and
 * the seventh already stands in the layout; each is named by its day counted from 0, which lets
 * SMSG_SIGN find today's cell again. GetReward sends the claim, and SMSG_SIGN books the reward and
 * closes the panel. In the player record, sign_index tells which day is today and sign_finish
 * whether it has been claimed.
 */
#include "game/lobby/shop/sign_panel.h"

#include <algorithm>

#include "game/data/rules/economy.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/shop/shortage.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

/// "x" and a no-break space, which keep the count on the line of its sign.
constexpr const char* kTimes = "x\xC2\xA0";
/// The seventh day has a cell of its own.
constexpr int kLastDay = 6;
/// The claim button once today's reward is taken.
constexpr const char* kClaimedButton = "big_tybutton_hui";

}  // namespace

void SignPanel::OnInit() {
    GUIRoot::UIEffectScalePos(Child("main_panel"), true, GUIRoot::kBounce);
    OnClick("main_panel/sign_btn", &SignPanel::GetReward, "ding");
    OnClick("main_panel/close_btn", &SignPanel::ClosePanel);
    // Hidden until InitSignPanel has filled the days and shows it again.
    SetActive("main_panel", false);
    InitSignPanel();
    request_.Watch(*this, {opclient_t::SMSG_SIGN});
    OnReply(opclient_t::SMSG_SIGN, &SignPanel::SMSG_SIGN);
    OnMessage("team_join_msg", &SignPanel::ClosePanel);
}

void SignPanel::FillDay(Object& cell, int day) {
    // Table rows count from 1 and cells from 0, so day 0 reads row 1. Without a row the cell keeps
    // its initial look and gets no click handler here.
    const tdic_sign* row = Config::get_t_sign(day + 1);
    if (!row) return;
    const tdic_reward* reward = Config::get_t_reward(row->type, row->value1);
    Object& icon = cell.Child("icon");
    if (reward) IconPanel::SetIcon(icon.Get<Sprite>(), reward->icon);
    // After this the child can no longer be found as "icon", so a cell can be filled only once.
    // CheckItem hands the name, type and value1 joined by "+", to the detail panel.
    icon.SetName(std::to_string(row->type) + "+" + std::to_string(row->value1));
    OnClick(icon, &SignPanel::CheckItem);
    SetText(cell.Child("day"), row->day);
    // Only the last digit of the colour picks the tag, so 12 is looked up as 2; "[-]" ends that
    // colour before the count begins.
    SetText(cell.Child("Label"), FontColor(reward ? reward->color % 10 : 0) + (reward ? reward->name : "") +
                                     "[-] [c2e5ed]" + kTimes + std::to_string(row->value2));
}

void SignPanel::InitSignPanel() {
    const kez::player_t& player = *self::player;
    Object& main = Child("main_panel");
    const Object& model = main.Child("sign_res");
    const Object& days = main.Child("days");
    sign_pos_ = days.local_position();
    space_x_ = days.Get<Grid>().cell.x;
    space_y_ = days.Get<Grid>().cell.y;
    // At least 1, since the loop below divides by it.
    days_in_line_ = std::max(days.Get<Grid>().columns, 1);
    for (int i = 0; i < kLastDay; ++i) {
        Object& cell = LuaHelper::Instantiate(model, main);
        const int column = i % days_in_line_, line = i / days_in_line_;
        cell.SetLocalPosition({sign_pos_.x + space_x_ * static_cast<float>(column),
                               sign_pos_.y - space_y_ * static_cast<float>(line), sign_pos_.z});
        cell.SetLocalScale(Vec3(1));
        cell.SetName(std::to_string(i));
        FillDay(cell, i);
        // Days before today are masked: with sign_index 2, cells 0 and 1 are covered and cell 2
        // gets today's sprites.
        SetActive(cell.Child("mask"), i < player.sign_index());
        if (i == player.sign_index()) {
            cell.Get<Sprite>().SetSprite("xindi1");
            cell.Get<Sprite>("title").SetSprite("qd-4");
        }
        cell.SetActive(true);
    }
    Object& last = main.Child(std::to_string(kLastDay));
    FillDay(last, kLastDay);
    if (player.sign_index() == kLastDay) {
        last.Get<Sprite>().SetSprite("xindi1");
        last.Get<Sprite>("title").SetSprite("qd-4");
        if (player.sign_finish() == 1) {
            SetActive(last.Child("mask"), true);
            SetActive(last.Child("effect"), false);
        }
    }
    if (player.sign_finish() == 1) Get<Sprite>("main_panel/sign_btn").SetSprite(kClaimedButton);
    SetActive("main_panel", true);
}

void SignPanel::CheckItem(Object& icon) { GUIRoot::ShowGUI("DetailPanel", {icon.name()}); }

void SignPanel::GetReward() {
    if (self::player->sign_finish() == 1) return prompts::ShowNoticeKey("SignPanel_001");
    if (request_.TryBegin()) GameTcp::SendAnswers(opclient_t::CMSG_SIGN, {opclient_t::SMSG_SIGN});
}

void SignPanel::SMSG_SIGN() {
    kez::player_t& player = *self::player;
    // A second answer to a claim already booked changes nothing.
    if (player.sign_finish() == 1) return;
    Get<Sprite>("main_panel/sign_btn").SetSprite(kClaimedButton);
    // Set before the reward is booked, so a repeated answer ends at the check above.
    player.set_sign_finish(1);
    if (const Ref<Object> today = Child("main_panel").FindDescendant(std::to_string(player.sign_index()))) {
        SetActive(today->Child("mask"), true);
        if (player.sign_index() == kLastDay) SetActive(today->Child("effect"), false);
    }
    // The same value is booked and shown; without one the panel just closes.
    const std::optional<Rds> grant = rules::SignReward(player, TimerManager::now());
    if (!grant) return CloseSelf();
    self::add_reward(*grant, false);
    CloseSelf();
    // Uses only the local copy of the reward, as the panel has already been told to close.
    GUIRoot::ShowGUI("GainPanel", {std::vector<Rds>{*grant}});
}

}  // namespace game
