/*
 * Runs the roulette page: it builds a ring of prize cells, asks the server for a draw and plays
 * the spin. Draw only sends the request; SMSG_DUOBAO books price and prize at once, then starts a
 * repeating timer whose ticks in Refresh move the highlight. Refresh slows down lap by lap until
 * it may stop on target_id, and RollEnd shows the prize after a short pause. The spin is thus only
 * a display, and StopRoll can cut it short without losing the prize. The cells in chest_list and
 * the rows in self::chest_rewards share one index, which is also the server's cell number.
 */
#include "game/data/rules/chest_clock.h"
#include "game/data/rules/economy.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/shop/shop_panel.h"
#include "game/lobby/shop/shortage.h"
#include "game/lobby/widgets/back_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/chest.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/date_time.h"

namespace game {
namespace {

constexpr float kStopPauseSeconds = 0.7f;
constexpr const char* kCellSprite = "xyzpdb_01";
constexpr int kLabelColour = 1;
constexpr int kCountColour = 6;
constexpr int kCountSpentColour = 4;

const ShortageTexts kShortage{"ShopPanel_010", "ShopPanel_011", "ShopPanel_012", "ShopPanel_013"};

}  // namespace

void ShopPanel::RefreshRollReward() {
    // Without a player record the list becomes empty, which makes InitChestPanel hide the draw
    // button.
    self::chest_rewards = self::player ? rules::RouletteCells(*self::player) : std::vector<Rds>();
}

// Cells run along the top from left to right, down the right side, back along the bottom and up
// the left side. The sizes must agree with roll_num: 4 across and 1 down give 4 + 1 + 4 + 1 = 10
// cells. With steps of 160, cell 0 stands at (-160, 160) and cell 4, the one on the right side, at
// (320, 0).
Vec3 ShopPanel::RingPosition(int k) const {
    const float s = chest_space.x;
    const float t = chest_space.y;
    const int X = max_x_num;
    const int Y = max_y_num;
    const int rows_above = (Y - 1) / 2, columns_left = (1 - X) / 2;  // whole rows and columns
    const float e = t * static_cast<float>(rows_above);
    const float f = s * static_cast<float>(columns_left);
    const int i = k + 1;
    if (i <= X) return {f + s * static_cast<float>(k), e + t, 0};
    if (i <= X + Y) return {f + s * static_cast<float>(X - 1), e - t * static_cast<float>(k - X), 0};
    if (i <= 2 * X + Y) return {-f - s * static_cast<float>(k - X - Y), e - t * static_cast<float>(Y), 0};
    return {f, e + t * static_cast<float>(roll_num - 1 - k) - t * static_cast<float>(Y - 1), 0};
}

void ShopPanel::ShowRollLabels() {
    const kez::player_t& player = *self::player;
    const int spent_colour = player.duobao_num() < rules::kDrawsPerDay ? kCountColour : kCountSpentColour;
    chest_panel_->Get<Label>("num").SetText(
        Config::Format(ScriptText("ShopPanel_008"),
                       {FontColor(kLabelColour), FontColor(spent_colour), player.duobao_num()}));
}

void ShopPanel::InitChestPanel() {
    shop_arrow_->SetActive(false);
    is_rolling = false;
    // Old cells go before new ones are cloned, so a repeated call, such as the one from StopRoll,
    // leaves a single ring.
    for (const Ref<Object>& cell : chest_list) {
        if (cell) cell->Destroy();
    }
    chest_list.clear();

    Object& page = *chest_panel_;
    if (const tdic_shop* draw = Config::get_t_shop(rules::kRouletteRow)) {
        if (const tdic_reward* currency = Config::get_t_resource(draw->past_type))
            IconPanel::SetIcon(page.Get<Sprite>("open_btn/cost"), currency->small_icon);
        Label& price = page.Get<Label>("open_btn/cost/price");
        price.SetText(std::to_string(draw->price));
        const char* font = draw->past_type == kResourceSnow    ? "blue_font"
                           : draw->past_type == kResourceJewel ? "purple_font"
                                                               : "yellow_font";
        price.SetColor(Get<Label>(font).color());
    }
    const std::uint64_t week_end = self::player->last_week_time() + kWeekMs;
    page.Get<Label>("time").SetText(
        ScriptText("ShopPanel_007") + " " +
        TimeUtil::count_time_day(static_cast<int64_t>(rules::TimeLeft(week_end, TimerManager::now())), 1));
    ShowRollLabels();

    // Fewer prizes than cells leave the ring empty, and no draw can be made.
    const bool stocked = std::ssize(self::chest_rewards) >= roll_num;
    page.SetActive(true);
    SetActive(page.Child("open_btn"), stocked);
    for (int k = 0; stocked && k < roll_num; ++k) {
        const Rds& reward = self::chest_rewards[static_cast<size_t>(k)];
        const tdic_reward* shown = Config::get_t_reward(reward.type, reward.value1);
        Object& cell = LuaHelper::Instantiate(*chest_res_, page);
        cell.SetLocalScale(Vec3(1));
        cell.SetLocalPosition(RingPosition(k));
        // A value2 of 5 shows as "x5"; 0 or less shows no count.
        cell.Get<Label>("num").SetText(reward.value2 > 0 ? "x" + std::to_string(reward.value2) : "");
        if (reward.type != kRewardFashion) cell.Get<Sprite>().SetSprite(kCellSprite);
        Object& icon = cell.Child("icon");
        if (shown) {
            Label& name = cell.Get<Label>("name");
            name.SetText(shown->name);
            IconPanel::InitQualityLabel(name, shown->color);
            IconPanel::InitQualityLabel(cell.Get<Label>("num"), shown->color);
            IconPanel::SetIcon(icon.Get<Sprite>(), shown->icon);
        }
        // Type 3 with value1 7 gives the name "3+7". The child must be looked up as "icon" before
        // it is renamed.
        icon.SetName(std::to_string(reward.type) + "+" + std::to_string(reward.value1));
        OnClick(icon, &ShopPanel::CheckItem);
        SetActive(cell.Child("select"), false);
        SetActive(cell.Child("effect"), false);
        cell.SetActive(true);
        chest_list.push_back(cell);
    }
}

// A call during a spin stops it. Otherwise the daily limit, the stock of prizes and the price are
// checked in turn, and nothing is charged until the answer arrives.
void ShopPanel::Draw() {
    if (is_rolling) return StopRoll();
    const kez::player_t& player = *self::player;
    if (player.duobao_num() >= rules::kDrawsPerDay) return prompts::ShowNoticeKey("ShopPanel_009");
    const tdic_shop* draw = Config::get_t_shop(rules::kRouletteRow);
    if (!draw || std::ssize(self::chest_rewards) < roll_num) return;
    if (rules::Spendable(player, draw->past_type) >= draw->price) {
        if (draw_request_.TryBegin())
            GameTcp::SendAnswers(opclient_t::CMSG_DUOBAO, {opclient_t::SMSG_DUOBAO});
        return;
    }
    ShowShortage(draw->past_type, kShortage,
                 {this,
                  [this] {
                      // Tested when the button is pressed, not when the dialog opens, since the
                      // state can differ by then.
                      if (is_rolling) return StopRoll();
                      SelectPage(kRecharge);
                  }},
                 {});
}

void ShopPanel::SMSG_DUOBAO(const protocol::game::smsg_duobao& reply) {
    const tdic_shop* draw = Config::get_t_shop(rules::kRouletteRow);
    const int cell = reply.id();
    // The server has already charged, so the draw is booked even where the ring cannot show it.
    kez::player_t& player = *self::player;
    player.set_duobao_num(player.duobao_num() + 1);
    if (draw) self::add_resource(draw->past_type, -draw->price);
    if (cell < 0 || cell >= roll_num || cell >= std::ssize(self::chest_rewards)) {
        Log::Error("ShopPanel: the roulette has no cell {}", cell);
        ShowRollLabels();
        return;
    }
    roll_speed = 0.01f;
    target_id = cell;
    is_rolling = true;
    roll_rewards.clear();
    roll_rewards.push_back(rules::DrawnReward(player, self::chest_rewards[static_cast<size_t>(cell)]));
    // The prize is credited here, before the spin; RollEnd only shows it.
    for (const Rds& reward : roll_rewards) self::add_reward(reward, false);
    AddRepeatTimer("ShopPanel", &ShopPanel::Refresh, time_speed, time_speed);
}

void ShopPanel::Refresh() {
    // Ticks that come after StopRoll do nothing, since it has cleared is_rolling.
    if (chest_list.empty() || !is_rolling) return;
    // Ticks are summed until they reach roll_speed, so a larger roll_speed means a slower
    // highlight: 0.05 takes about five ticks of 0.01 for one step.
    roll_time += time_speed;
    if (roll_time < roll_speed) return;
    roll_time = 0;
    ++roll_id;
    PlaySound("du");
    int previous = roll_id - 1;
    // Past the last cell the highlight returns to cell 0 and the next lap is slower. With 10
    // cells, 9 is followed by 0, so previous cannot be taken as roll_id - 1 and is set to 9.
    if (roll_id > roll_num - 1) {
        previous = roll_num - 1;
        roll_id = 0;
        roll_speed += speed_add;
        // Assigning the limit itself lets the stop test below compare the floats with ==.
        if (roll_speed >= max_speed) roll_speed = max_speed;
    }
    const auto cell = [this](int k) -> Object& { return *chest_list[static_cast<size_t>(k)]; };
    if (previous >= 0 && previous < std::ssize(chest_list)) SetActive(cell(previous).Child("select"), false);
    if (roll_id >= std::ssize(chest_list)) return;
    SetActive(cell(roll_id).Child("select"), true);
    // The target is passed over on the quicker laps and stops the highlight only at the slowest
    // pace. is_rolling stays true through the pause, so a call to Draw can still end it early.
    if (roll_id == target_id && roll_speed == max_speed) {
        SetActive(cell(roll_id).Child("effect"), true);
        PlaySound("ding");
        RemoveRepeatTimer("ShopPanel");
        AddTimer("RollEnd", &ShopPanel::RollEnd, kStopPauseSeconds);
    }
}

// StopRoll calls this while the highlight may still be moving, so it works from target_id and not
// from the cell last lit.
void ShopPanel::RollEnd() {
    if (target_id >= 0 && target_id < std::ssize(chest_list))
        SetActive(chest_list[static_cast<size_t>(target_id)]->Child("effect"), false);
    ShowRollLabels();
    is_rolling = false;
    if (!roll_rewards.empty()) GUIRoot::ShowGUI("GainPanel", {roll_rewards});
    BackPanel::RefreshInf();
    BackPanel::RefreshMoney();
}

void ShopPanel::StopRoll() {
    // Stopping shows the prize at once; the pause that was to show it must not show it again.
    RemoveTimer("RollEnd");
    RollEnd();
    // Rebuilding discards whichever cell was lit, so the target is marked afterwards, on the new
    // cells.
    InitChestPanel();
    if (target_id >= 0 && target_id < std::ssize(chest_list))
        SetActive(chest_list[static_cast<size_t>(target_id)]->Child("select"), true);
}

}  // namespace game
