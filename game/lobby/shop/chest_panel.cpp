/*
 * Shows a chest from a slot, a battle, a share or the shop, asks the server to open it and reveals
 * the rewards card by card. OnParam picks the mode and fills the open panel; a button leads
 * through Send to the matching reply handler, which for an opened chest calls StartReveal. From
 * there, clicks on the background drive ShowReward, which puts up one card at a time, while a fast
 * repeating timer runs Effect_num to count up the card's bar. AddNum hands the figures from one to
 * the other through the effect_num members. After the last card the dialog closes and "GainPanel"
 * lists everything.
 */
#include "game/lobby/shop/chest_panel.h"

#include "engine/scene/animator.h"
#include "game/data/rules/chest_clock.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/shop/chest_mode.h"
#include "game/lobby/shop/share_panel.h"
#include "game/lobby/shop/shop_panel.h"
#include "game/lobby/shop/shortage.h"
#include "game/lobby/widgets/back_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/lobby/widgets/top_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/chest.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/shop.pb.h"
#include "game/shell/date_time.h"

namespace game {
namespace {

/// The models of the reveal: "chest_1" to "chest_8". The battle chest shows 7 and the share chest 8.
constexpr int kModelCount = 8;
constexpr int kBattleModel = 7;
constexpr int kShareModel = 8;
constexpr int kPaidModelModulus = 100;

constexpr int kPoorColour = 4;
constexpr int kCostColour = 2;
constexpr float kUnlockTickSeconds = 1;
constexpr float kFirstCardDelay = 0.5f;
constexpr float kCountTickSeconds = 0.02f;
constexpr float kFastForward = 10;
/// Ticks during which a finished card ignores clicks, and ticks before its count starts.
constexpr float kLockTicks = 3;
constexpr float kShakeTicks = 3;
/// How far a resource card's figure moves each tick on its way to the amount given.
constexpr int kSettleStep = 500;

constexpr const char* particle_color[] = {"", "lg", "zg", "jg"};
constexpr const char* light_color[] = {"", "light-blue", "light-purple", "light-yellow"};

const ShortageTexts kShortfall{"ChestPanel_014", "ChestPanel_015", "ChestPanel_016", "ChestPanel_017"};

// Takes the last digit of a colour and keeps it within the two tables above, whose entry 0 is
// empty: 12 gives 2, while 10 and 14 both fall back to 1.
int ColourKey(int colour) {
    const int key = colour % 10;
    return key >= 1 && key <= 3 ? key : 1;
}

/// Asked at every step of a count: a shake under way runs on, and another starts once it has ended.
void ShakeBar(engine::Animator& bar) {
    if (bar.current_state() != "slider_shake" || bar.normalized_time() >= 1.0f) bar.Play("slider_shake");
}

}  // namespace

void ChestPanel::OnInit() {
    open_panel_ = Child("open_panel");
    reward_view_ = Child("reward_view");
    card_model_ = Child("chest_reward_res");
    GUIRoot::UIEffectScalePos(*open_panel_, true, GUIRoot::kBounce);
    for (int key = 1; key <= kModelCount; ++key) {
        // A model that isn't found leaves no entry in the map, so StartReveal and ShowReward look
        // their key up with find and allow for its absence.
        if (const Ref<Object> model =
                reward_view_->FindDescendant(fmt::format("chest_{}", key), engine::Search::kAll))
            chest_prefabs[key] = model;
    }
    if (const tdic_reward* jewel = Config::get_t_resource(kResourceJewel))
        IconPanel::SetIcon(Get<Sprite>("open_panel/unlock_btn/icon"), jewel->small_icon);
    for (const char* button : {"open_btn", "lock_btn", "unlock_btn", "buy_btn"})
        OnClick(open_panel_->Child(button), &ChestPanel::Click, "du");
    OnClick("open_panel/close_btn", &ChestPanel::ClosePanel);
    // The same click speeds up a card, brings the next one or ends the reveal. Before a chest is
    // opened it does nothing, as there are no rewards and the open panel is still active.
    OnClick("bg", &ChestPanel::ShowReward);
    open_panel_->SetActive(false);
    reward_view_->SetActive(false);
    card_model_->SetActive(false);
    // The buttons and the tip start hidden, and each mode turns on what applies to it.
    for (const char* hidden : {"open_btn", "lock_btn", "unlock_btn", "buy_btn", "inf_bg/lock_tip"})
        SetActive(open_panel_->Child(hidden), false);

    // These are the replies that Send is called with. A new kind of request needs its reply listed
    // here as well as a handler below.
    request_.Watch(*this, {opclient_t::SMSG_START_OPEN_BOX, opclient_t::SMSG_END_OPEN_BOX,
                           opclient_t::SMSG_OPEN_BATTLE_BOX, opclient_t::SMSG_OPEN_FENXIANG_BOX,
                           opclient_t::SMSG_ITEM_BUY_BOX});
    OnReply(opclient_t::SMSG_START_OPEN_BOX, &ChestPanel::SMSG_START_OPEN_BOX);
    OnReply(opclient_t::SMSG_END_OPEN_BOX, &ChestPanel::SMSG_END_OPEN_BOX);
    OnReply(opclient_t::SMSG_OPEN_BATTLE_BOX, &ChestPanel::SMSG_OPEN_BATTLE_BOX);
    OnReply(opclient_t::SMSG_OPEN_FENXIANG_BOX, &ChestPanel::SMSG_OPEN_FENXIANG_BOX);
    OnReply(opclient_t::SMSG_ITEM_BUY_BOX, &ChestPanel::SMSG_ITEM_BUY_BOX);
    OnMessage("team_join_msg", [this] { CloseSelf(); });
}

void ChestPanel::OnDestroy() {
    // Their callbacks would find the dialog's lists emptied.
    RemoveRepeatTimer("ChestPanel");
    // The name "ChestPanel" serves two timers, the repeating RefreshChest and the single delayed
    // ShowReward, hence the two removals.
    RemoveTimer("ChestPanel");
    RemoveRepeatTimer("Effect_num");
    chest_prefabs.clear();
    chest_rewards.clear();
}

// Shown again without arguments after the shortfall dialog, it keeps what it had.
void ChestPanel::OnParam(const Params& param) {
    if (param.Has(0)) open_mode = param.Get<int>(0);
    // The meaning depends on the mode: a slot number counted from 1 for kSlot, a chest id for
    // kBattle and kShare, a shop row id for kPaid.
    if (param.Has(1)) chest_slot = param.Get<int>(1);
    if (param.size() > 2) RefreshAction = param.Or<Action>(2);
    if (param.empty()) return;

    const tdic_chest* chest = nullptr;
    switch (open_mode) {
        case chest_mode::kShare:
            if ((chest = Config::get_t_chest(chest_slot))) ShareOpen(*chest);
            break;
        case chest_mode::kBattle:
            if ((chest = Config::get_t_chest(chest_slot))) BattleOpen(*chest);
            break;
        case chest_mode::kSlot:
            RefreshChest();
            // The call above draws the panel at once, and the timer is for the countdown. CanOpen
            // removes it at the first tick that finds the wait over or another slot unlocking.
            if (self::player->box_open_slot() != 0)
                AddRepeatTimer("ChestPanel", &ChestPanel::RefreshChest, kUnlockTickSeconds,
                               kUnlockTickSeconds);
            break;
        case chest_mode::kPaid:
            if (const tdic_shop* row = Config::get_t_shop(chest_slot)) {
                if ((chest = Config::get_t_chest(row->value1))) PayOpen(*chest, row->past_type, row->price);
            }
            break;
    }
    open_panel_->SetActive(true);
}

// A chest with a treasure_num above 0 uses the rare layout, which has the extra "least_gain"
// figure that InitOpenPanel fills in.
Object& ChestPanel::Layout(const tdic_chest& chest) {
    return open_panel_->Child(chest.treasure_num > 0 ? "chest_panel_rare" : "chest_panel");
}

// Fills in the parts that the modes have in common. It first hides both layouts and three of the
// buttons, so a caller must turn on its layout and button afterwards. The layout must be the one
// that Layout returns for the same chest, since "least_gain" is looked up in it whenever
// treasure_num is above 0.
void ChestPanel::InitOpenPanel(const tdic_chest& chest, Object& layout) {
    for (const char* hidden : {"chest_panel", "chest_panel_rare", "open_btn", "lock_btn", "unlock_btn"})
        SetActive(open_panel_->Child(hidden), false);
    const int least = chest.get_gold_min();
    const int most = chest.get_gold_max();
    SetActive(layout.Child("gold_num"), least > 0 || most > 0);
    SetText(layout.Child("gold_num/Label"), self::getNumRate(least) + " - " + self::getNumRate(most));
    SetActive(layout.Child("card_num"), chest.item_num >= 1);
    SetText(layout.Child("card_num/Label"), "x" + std::to_string(chest.item_num));
    IconPanel::SetIcon(open_panel_->Get<Sprite>("chest_icon"), chest.icon);
    SetText(open_panel_->Child("chest_icon/chest_name"), chest.name);
    if (chest.treasure_num > 0)
        SetText(layout.Child("least_gain/Label"), "x" + std::to_string(chest.treasure_num));
}

// Redraws a slot's chest from the player's record, once on opening and then at each tick. While
// this slot's wait lasts it shows the time left and the price of skipping it; otherwise CanOpen
// decides what is offered.
void ChestPanel::RefreshChest() {
    const kez::player_t& player = *self::player;
    // Slots count from 1 and box_ids from 0, so slot 1 reads box_ids(0). The test keeps that index
    // within the list.
    if (chest_slot < 1 || chest_slot > player.box_ids_size()) return;
    const int in_slot = player.box_ids(chest_slot - 1);
    // A slot that reads 0 leaves chest_id alone, so the dialog goes on showing the chest it had.
    if (in_slot != 0) chest_id = in_slot;
    const tdic_chest* chest = Config::get_t_chest(chest_id);
    if (!chest) return;
    Object& layout = Layout(*chest);
    if (player.box_open_slot() == chest_slot) {
        const std::uint64_t now = TimerManager::now();
        if (now < player.box_open_time()) {
            InitOpenPanel(*chest, layout);
            const std::uint64_t left = rules::TimeLeft(player.box_open_time(), now);
            const std::uint64_t cost = rules::SkipCost(left);
            SetText(open_panel_->Child("unlock_btn/bg/time"), TimeUtil::count_time(left));
            // The balance is raised to at least 0 before the cast, because a negative one would
            // turn into a huge unsigned number and look like plenty.
            const bool poor = static_cast<std::uint64_t>(std::max(player.jewel(), 0)) < cost;
            SetText(open_panel_->Child("unlock_btn/icon/cost"),
                    FontColor(poor ? kPoorColour : kCostColour) + std::to_string(cost));
            SetActive(open_panel_->Child("unlock_btn"), true);
        } else {
            // CanOpen has to run first: its InitOpenPanel hides "open_btn", which the next line
            // then turns on.
            CanOpen(*chest);
            SetActive(open_panel_->Child("open_btn"), true);
            SetActive(open_panel_->Child("lock_btn"), false);
            SetActive(open_panel_->Child("unlock_btn"), false);
        }
    } else {
        CanOpen(*chest);
    }
    layout.SetActive(true);
}

// Draws a chest that has no countdown of its own to show. If some slot is unlocking, the timer is
// dropped, and the tip appears when that slot is another one. If none is, "lock_btn" is offered
// with the full waiting time.
void ChestPanel::CanOpen(const tdic_chest& chest) {
    Object& layout = Layout(chest);
    InitOpenPanel(chest, layout);
    const kez::player_t& player = *self::player;
    if (player.box_open_slot() != 0) {
        RemoveRepeatTimer("ChestPanel");
        if (player.box_open_slot() != chest_slot) {
            SetTextKey(open_panel_->Child("inf_bg/lock_tip"), "ChestPanel_011");
            SetActive(open_panel_->Child("inf_bg/lock_tip"), true);
        }
    } else {
        // The time is raised to at least 0 and widened to 64 bits before the multiplication, so a
        // negative value reads as zero and a long wait can't overflow an int.
        SetText(open_panel_->Child("lock_btn/lock/time"),
                TimeUtil::count_time(static_cast<std::uint64_t>(std::max(chest.get_time(), 0)) * kSecondMs));
        SetActive(open_panel_->Child("lock_btn"), true);
    }
    layout.SetActive(true);
}

void ChestPanel::BattleOpen(const tdic_chest& chest) {
    Object& layout = Layout(chest);
    InitOpenPanel(chest, layout);
    layout.SetActive(true);
    // The row's time is used here as a count to reach: with a time of 5, a box_zd_num of 4 shows
    // the tip and 5 shows the button.
    if (self::player->box_zd_num() < chest.time) {
        SetTextKey(open_panel_->Child("inf_bg/lock_tip"), "ChestPanel_012");
        SetActive(open_panel_->Child("inf_bg/lock_tip"), true);
    } else {
        SetActive(open_panel_->Child("open_btn"), true);
    }
}

void ChestPanel::ShareOpen(const tdic_chest& chest) {
    Object& layout = Layout(chest);
    InitOpenPanel(chest, layout);
    // State 1 alone offers the button. The reply moves the state to 2, after which the chest shows
    // the tip again.
    if (self::player->fenxiang_state() == 1) {
        SetActive(open_panel_->Child("open_btn"), true);
    } else {
        SetTextKey(open_panel_->Child("inf_bg/lock_tip"), "ChestPanel_013");
        SetActive(open_panel_->Child("inf_bg/lock_tip"), true);
    }
    layout.SetActive(true);
}

void ChestPanel::PayOpen(const tdic_chest& chest, int currency, int cost) {
    Object& layout = Layout(chest);
    InitOpenPanel(chest, layout);
    const tdic_reward* resource = Config::get_t_resource(currency);
    if (resource) IconPanel::SetIcon(open_panel_->Get<Sprite>("buy_btn/icon"), resource->small_icon);
    const bool poor = self::get_resource(currency) < cost;
    // With no resource row for the currency, the icon is left as it is and an affordable price
    // takes colour 0.
    SetText(open_panel_->Child("buy_btn/icon/cost"),
            FontColor(poor ? kPoorColour : (resource ? resource->color : 0)) + std::to_string(cost));
    SetActive(open_panel_->Child("buy_btn"), true);
    layout.SetActive(true);
}

// Both lock buttons lead to OpenChest, which works out from the player's record whether to start
// or finish the wait. "open_btn" is shared by several modes, so there the mode decides.
void ChestPanel::Click(Object& button) {
    const std::string& name = button.name();
    if (name == "buy_btn") return PayChest();
    if (name == "lock_btn" || name == "unlock_btn") return OpenChest();
    switch (open_mode) {
        case chest_mode::kSlot:
            return OpenChest();
        case chest_mode::kBattle:
            return BattleChest();
        case chest_mode::kShare:
            return ShareChest();
    }
}

// The one way out for this dialog's requests. A call is dropped while another request is under
// way, and a null body sends the request with no message attached.
void ChestPanel::Send(opclient_t request, const google::protobuf::Message* body, opclient_t reply) {
    if (!request_.TryBegin()) return;
    if (body) {
        GameTcp::Send(request, *body, {reply});
    } else {
        GameTcp::Send(request, {reply});
    }
}

// Handles three situations: nothing is unlocking, so the wait starts; another slot is unlocking,
// so a notice says so; or this slot is, so it is opened, with jewels paying for any skipped time
// that has a cost.
void ChestPanel::OpenChest() {
    const kez::player_t& player = *self::player;
    if (player.box_open_slot() == 0) {
        protocol::game::cmsg_start_open_box start;
        start.set_slot(chest_slot);
        return Send(opclient_t::CMSG_START_OPEN_BOX, &start, opclient_t::SMSG_START_OPEN_BOX);
    }
    if (player.box_open_slot() != chest_slot) return prompts::ShowNoticeKey("ChestPanel_011");
    // The price is worked out afresh at the click, because the label is redrawn once a second and
    // may be behind. The same cost then decides the shortfall check and the is_jewel flag.
    const std::uint64_t left = rules::TimeLeft(player.box_open_time(), TimerManager::now());
    const std::uint64_t cost = rules::SkipCost(left);
    if (static_cast<std::uint64_t>(std::max(player.jewel(), 0)) < cost)
        return ShowShortfall(static_cast<int>(cost));
    protocol::game::cmsg_end_open_box end;
    end.set_slot(chest_slot);
    end.set_is_jewel(cost > 0 ? 1 : 0);
    Send(opclient_t::CMSG_END_OPEN_BOX, &end, opclient_t::SMSG_END_OPEN_BOX);
}

// The amount passed on is the full price, not the part that is lacking. The second button shows
// the panel with empty Params, which OnParam takes as a sign to keep its mode and slot.
void ChestPanel::ShowShortfall(int jewels) {
    ShowShortage(kResourceJewel, kShortfall, {this, [this, jewels] { Recharge(jewels); }},
                 {kForever, [] { GUIRoot::ShowGUI("ChestPanel", Params{}); }},
                 [] { GUIRoot::HideGUI("ChestPanel", false); });
}

void ChestPanel::BattleChest() {
    if (self::player->box_zd_opened() == 0)
        Send(opclient_t::CMSG_OPEN_BATTLE_BOX, nullptr, opclient_t::SMSG_OPEN_BATTLE_BOX);
}

void ChestPanel::ShareChest() {
    if (self::player->fenxiang_state() == 1)
        Send(opclient_t::CMSG_OPEN_FENXIANG_BOX, nullptr, opclient_t::SMSG_OPEN_FENXIANG_BOX);
}

// Here chest_slot is a shop row id. The request is the ordinary item purchase with a number of 1,
// but the reply waited for is the one that carries a chest's contents.
void ChestPanel::PayChest() {
    const tdic_shop* row = Config::get_t_shop(chest_slot);
    if (!row) return;
    if (self::get_resource(row->past_type) < row->price) {
        if (row->past_type == kResourceJewel) return ShowShortfall(row->price);
        // Other currencies get the prompt without the callbacks, as Recharge deals in jewels.
        return ShowShortage(row->past_type, kShortfall, {}, {});
    }
    protocol::game::cmsg_item_buy buy;
    buy.set_id(row->id);
    buy.set_num(1);
    Send(opclient_t::CMSG_ITEM_BUY, &buy, opclient_t::SMSG_ITEM_BUY_BOX);
}

// Leaves the dialog for a place to get jewels. A shop chest turns the shop to its recharge page if
// the shop exists; a slot chest also hides "ChestShowPanel" and opens the exchange with the amount
// wanted. The other two modes cost nothing and don't lead here.
void ChestPanel::Recharge(int jewels) {
    /// The pages of "ExchangePanel".
    constexpr int kTokensToJewels = 2;
    if (open_mode == chest_mode::kPaid) {
        CloseSelf();
        if (ShopPanel::Instance) ShopPanel::Instance->SelectPage(ShopPanel::kRecharge);
    } else if (open_mode == chest_mode::kSlot) {
        CloseSelf();
        GUIRoot::HideGUI("ChestShowPanel", true);
        GUIRoot::ShowGUI("ExchangePanel", {kTokensToJewels, jewels});
    }
}

void ChestPanel::ClosePanel() {
    // Read before CloseSelf, so that the choice to go back to the share panel doesn't depend on a
    // closed dialog.
    const int mode = open_mode;
    CloseSelf();
    if (mode == chest_mode::kShare) GUIRoot::ShowGUI("SharePanel", {1});
}

void ChestPanel::RunRefresh() {
    // The action is called through a local copy, so it may lead to the member being changed or
    // cleared while it runs.
    if (const Action refresh = RefreshAction) refresh();
}

void ChestPanel::SMSG_START_OPEN_BOX() {
    const Action refresh = RefreshAction;
    CloseSelf();
    if (refresh) refresh();
}

// The reveal starts only if this slot is still the one recorded as unlocking; the caller's refresh
// runs either way.
void ChestPanel::SMSG_END_OPEN_BOX(const protocol::game::smsg_end_open_box& reply) {
    const kez::player_t& player = *self::player;
    if (chest_slot == player.box_open_slot()) {
        open_panel_->SetActive(false);
        // Left running, RefreshChest would go on during the reveal and could change chest_id,
        // which ShowReward uses to find the model.
        RemoveRepeatTimer("ChestPanel");
        // The slot itself is emptied by the chest list's next answer, which the refresh asks for.
        if (chest_slot >= 1 && chest_slot <= player.box_ids_size()) chest_id = player.box_ids(chest_slot - 1);
        // The amount comes from the reply and not from the price shown, which may have dropped in
        // the meantime.
        if (reply.jewel() > 0) self::add_resource(kResourceJewel, -reply.jewel());
        StartReveal(reply, false);
    }
    RunRefresh();
}

void ChestPanel::SMSG_OPEN_BATTLE_BOX(const protocol::game::smsg_end_open_box& reply) {
    if (self::player->box_zd_opened() == 0) {
        // From here on chest_id is the key of a model in chest_prefabs and no longer a row of the
        // chest table.
        chest_id = kBattleModel;
        open_panel_->SetActive(false);
        StartReveal(reply, false);
    }
    RunRefresh();
}

void ChestPanel::SMSG_OPEN_FENXIANG_BOX(const protocol::game::smsg_end_open_box& reply) {
    kez::player_t& player = *self::player;
    if (player.fenxiang_state() != 1) return;
    // Moved on before the reveal, so a repeated reply fails the test above and can't add the
    // rewards twice.
    player.set_fenxiang_state(2);
    chest_id = kShareModel;
    open_panel_->SetActive(false);
    StartReveal(reply, true);
    SharePanel::InitPanel();
}

void ChestPanel::SMSG_ITEM_BUY_BOX(const protocol::game::smsg_end_open_box& reply) {
    const tdic_chest* chest = Config::get_t_chest(reply.id());
    if (!chest) return;
    if (const tdic_shop* row = Config::get_t_shop(chest_slot))
        self::add_resource(row->past_type, -row->price);
    // The last two digits of the chest's id are the model's key: 103 gives 3, the model "chest_3".
    chest_id = chest->id % kPaidModelModulus;
    open_panel_->SetActive(false);
    StartReveal(reply, true);
    // With empty Params, OnParam returns before it redraws, so the open panel hidden above stays
    // hidden behind the reveal.
    GUIRoot::ShowGUI("ChestPanel", Params{});
}

// The rewards are added to the player's data before any card appears. AddNum relies on this order:
// it takes the holdings as the end of the count and subtracts the reward to get the start.
void ChestPanel::StartReveal(const protocol::game::smsg_end_open_box& reply, bool delayed) {
    chest_rewards = self::count_reward(reply);
    for (const Rds& reward : chest_rewards) self::add_reward(reward);
    for (const auto& [key, model] : chest_prefabs) SetActive(model, false);
    if (const auto model = chest_prefabs.find(chest_id); model != chest_prefabs.end())
        SetActive(model->second, true);
    reward_view_->SetActive(true);
    // Runs for the whole reveal and is removed in OnDestroy; Effect_num simply returns while there
    // is no card.
    AddRepeatTimer("Effect_num", &ChestPanel::Effect_num, kCountTickSeconds, kCountTickSeconds);
    if (delayed) {
        AddTimer("ChestPanel", &ChestPanel::ShowReward, kFirstCardDelay);
    } else {
        ShowReward();
    }
}

Ref<Object> ChestPanel::Card() const { return reward_view_->FindDescendant("reward", engine::Search::kAll); }

// Each call takes one step. It does nothing while the card is locked, speeds up a card that is
// still landing, or else removes the card and shows the next. With no rewards left, it closes the
// dialog.
void ChestPanel::ShowReward() {
    if (is_lock) return;
    if (const Ref<Object> card = Card()) {
        SetActive(card->Child("num_slider"), false);
        auto& animation = card->Get<engine::Animator>();
        if (animation.normalized_time() <= 1.0f) {
            animation.SetSpeed(kFastForward);
            return;
        }
        card->Destroy();
    }
    const int count = static_cast<int>(chest_rewards.size());
    if (reward_pos < count) {
        const auto found = chest_prefabs.find(chest_id);
        if (found == chest_prefabs.end() || !found->second) {
            // Without a model no cards can be shown, so the position jumps to the end and the next
            // click goes straight to the full list in "GainPanel".
            reward_pos = count;
            return;
        }
        Object& model = *found->second;
        auto& opening = model.Get<engine::Animator>();
        // The first and last cards play the full opening and those between play the shorter pair:
        // with 4 rewards, positions 0 and 3 take this branch, 1 and 2 the other.
        if (reward_pos == 0 || reward_pos >= count - 1) {
            opening.Play("chest_silver_open");
        } else {
            opening.Play("chest_silver_opening");
            opening.CrossFade("chest_silver_copen", 0);
        }
        // The position advances before the lookup below, so a reward with no table row is passed
        // over at the next click instead of blocking the reveal. The label shows how many are
        // still to come: 3 after the first of 4.
        const int index = reward_pos++;
        SetText(model.Child("num/Label"), std::to_string(count - reward_pos));
        chestReward = chest_rewards[static_cast<size_t>(index)];
        const tdic_reward* row = Config::get_t_reward(chestReward.type, chestReward.value1);
        if (!row) return;

        std::string type_text;
        if (chestReward.type == kRewardResource) type_text = ScriptText("ChestPanel_001");
        if (chestReward.type == kRewardItem)
            type_text = ScriptText(row->type == kItemFragment ? "ChestPanel_002" : "ChestPanel_003");

        Object& card = LuaHelper::Instantiate(*card_model_, *reward_view_);
        // Card finds the card by this name, so it must be set before AddNum runs.
        card.SetName("reward");
        card.SetLocalPosition(card_model_->local_position());
        card.SetLocalScale(Vec3(1));
        const Ref<Object> icon = IconPanel::Instance->GetIcon("reward_res", {}, row->icon, row->color, 1);
        if (icon) {
            icon->SetParent(card);
            icon->SetLocalPosition(Vec3(0));
            icon->SetLocalScale(Vec3(1));
            icon->Child("icon").SetName(std::to_string(chestReward.type) + "+" + std::to_string(row->id));
            icon->SetActive(true);
        }
        PlaySound(row->color == 1 ? "get_chest2" : row->color == 2 ? "get_chest3" : "get_chest4");
        SetText(card.Child("type"), type_text);
        Label& name = card.Get<Label>("name");
        name.SetText(row->name);
        IconPanel::InitQualityLabel(name, row->color % 10);
        const bool points = chestReward.type == kRewardResource && chestReward.value1 == kResourceTokenPoint;
        // A single piece shows no figure, and token points go through getNumRate.
        SetText(card.Child("num"), chestReward.value2 == 1 ? ""
                                   : points                ? self::getNumRate(chestReward.value2)
                                                           : std::to_string(chestReward.value2));
        const int key = ColourKey(row->color);
        model.Get<Sprite>("star").SetSprite(particle_color[key]);
        card.Get<Sprite>("star").SetSprite(particle_color[key]);
        card.Get<Sprite>("light/effect/effect").SetSprite(light_color[key]);
        card.SetActive(true);
        AddNum(index);
        return;
    }
    if (!chest_rewards.empty()) {
        // Copied because OnDestroy clears the member, while "GainPanel" still needs the list after
        // the close.
        const std::vector<Rds> shown = chest_rewards;
        CloseSelf();
        GUIRoot::ShowGUI("GainPanel", {shown});
        TopPanel::RefreshMoney();
        BackPanel::RefreshMoney();
        return;
    }
    // Reached when there are no rewards at all. An active open panel means that no chest has been
    // opened yet, so the dialog stays; after an empty reveal it closes.
    if (!open_panel_->active()) CloseSelf();
}

// Prepares the card's bar for Effect_num: where the count starts and ends, and the full mark in
// effect_num_max. A full mark of 0 means that a plain number is shown instead of "7/10".
void ChestPanel::AddNum(int index) {
    const Ref<Object> card = Card();
    if (!card) return;
    chestReward = chest_rewards[static_cast<size_t>(index)];
    Object& bar = card->Child("num_slider");
    SetText(card->Child("tip"), " ");
    bar.SetActive(false);
    ProgressBar& fill = bar.Get<ProgressBar>();
    effect_num_max = 0;
    const int amount = chestReward.value2;
    const auto ready = [&](const char* tip) {
        SetTextKey(card->Child("tip"), tip);
        bar.Get<Sprite>("arr").SetSprite("jiantou-g");
        bar.Get<Sprite>("fg_y").SetSprite("jdt-30-green");
    };
    if (chestReward.type == kRewardItem) {
        const tdic_reward* item = Config::get_t_item(chestReward.value1);
        const int n = self::get_item_num(chestReward.value1);
        // The reward is already included in n: holding 12 after a gain of 5, the count runs from 7
        // to 12.
        effect_num_start = n - amount;
        effect_num_end = n;
        const t_role* role = item && item->type == kItemFragment ? Config::get_t_role(item->def1) : nullptr;
        if (role) {
            const self::RolePtr owned = self::get_role_id(role->id);
            // Null when the role isn't owned or has no further level; the branches below tell the
            // two apart by testing owned.
            const tdic_role_level* next = owned ? Config::get_t_role_level(owned->level() + 1) : nullptr;
            if (owned && next) {
                effect_num_max = next->suipian_cost;
                // Judged by the final number, so the green bar and the tip appear from the start
                // and not when the count gets there.
                if (n >= effect_num_max) ready("ChestPanel_008");
            } else if (owned) {
                SetTextKey(card->Child("tip"), "ChestPanel_009");
                fill.SetValue(1);
            } else if (role->get_type == 2 || role->get_type == 1) {
                SetTextKey(card->Child("tip"), role->get_type == 2 ? "ChestPanel_007" : "ChestPanel_006");
                fill.SetValue(1);
            } else if (role->get_type == 0) {
                SetTextKey(card->Child("tip"), "ChestPanel_004");
                // For a role not yet owned, the full mark is the cost on the role's own row and
                // not that of a next level.
                effect_num_max = role->suipian_cost;
                if (n >= effect_num_max) ready("ChestPanel_005");
            }
            if (effect_num_max > 0) {
                fill.SetValue(static_cast<float>(effect_num_start) / static_cast<float>(effect_num_max));
                SetText(bar.Child("Label"), fmt::format("{}/{}", effect_num_start, effect_num_max));
            } else {
                SetText(bar.Child("Label"), std::to_string(effect_num_start));
            }
        } else {
            if (n == 0) SetTextKey(card->Child("tip"), "ChestPanel_010");
            fill.SetValue(0);
            SetText(bar.Child("Label"), std::to_string(effect_num_start));
            SetActive(bar.Child("arr"), false);
        }
    } else if (chestReward.type == kRewardResource) {
        if (const tdic_reward* resource = Config::get_t_resource(chestReward.value1)) {
            IconPanel::SetIcon(bar.Get<Sprite>("icon"), resource->mid_icon);
            SetActive(bar.Child("icon"), true);
        }
        fill.SetValue(0);
        SetActive(bar.Child("arr"), false);
        const int held = self::get_resource(chestReward.value1);
        // Token points arrive with the balances, so they count up from nothing.
        effect_num_end = held >= 0 && chestReward.value1 != kResourceTokenPoint ? held : amount;
        // With 1500 held after a gain of 300, the count runs from 1200 to 1500. A negative balance
        // is replaced by the amount, which makes the count start at 0.
        effect_num_start = effect_num_end - amount;
        SetText(bar.Child("Label"), chestReward.value1 == kResourceTokenPoint
                                        ? self::getNumRate(effect_num_start)
                                        : std::to_string(effect_num_start));
    } else {
        // Other kinds of reward have equal ends, so nothing counts up and Effect_num just prints
        // the amount.
        effect_num_start = effect_num_end = amount;
    }
    // Tells Effect_num to lock the card at the first tick after it lands; the wait before the
    // count starts over as well.
    is_first = true;
    shake_time = 0;
}

// One tick of the card's bar: it handles the short lock against clicks, moves the figure towards
// its end and redraws the label. It works on what AddNum left in the members.
void ChestPanel::Effect_num() {
    const Ref<Object> card = Card();
    if (!card) return;
    Object& bar = card->Child("num_slider");
    // The bar shows once the card has landed.
    if (card->Get<engine::Animator>().normalized_time() <= 1.0f) return bar.SetActive(false);
    bar.SetActive(true);
    if (is_lock) {
        lock_time += 1;
        // The first tick after landing sets the lock with lock_time at 1, the second makes it 2,
        // and the third reaches kLockTicks and releases it.
        if (lock_time >= kLockTicks) is_lock = false;
    } else if (is_first) {
        is_lock = true;
        is_first = false;
        lock_time = 1;
    }
    if (effect_num_start < effect_num_end) {
        shake_time += 1;
        if (shake_time < kShakeTicks) return;
        ShakeBar(bar.Get<engine::Animator>());
        const int remaining = effect_num_end - effect_num_start;
        // The step shrinks as the end nears and is at most what remains, so the count can't
        // overshoot: with 1100 left it moves 200, with 900 left 50, with 40 left 5, and below 10
        // it moves by 1.
        effect_num_start += remaining >= 1000 ? 200 : remaining >= 100 ? 50 : remaining >= 10 ? 5 : 1;
    } else if (chestReward.type == kRewardResource || chestReward.value1 == kResourceTokenPoint) {
        // Once the balance has counted up, a resource card settles on what the chest gave, and stays there
        // rather than counting up to the balance again.
        const int amount = chestReward.value2;
        // After counting up to a balance of 1500 for a gain of 300, the figure goes to 300 in one
        // tick. The steps apply only when it stands below the amount.
        effect_num_start =
            effect_num_start < amount ? std::min(effect_num_start + kSettleStep, amount) : amount;
        effect_num_end = effect_num_start;
    }
    const bool points = chestReward.type == kRewardResource && chestReward.value1 == kResourceTokenPoint;
    // This test also keeps the division below from having a zero divisor. The fraction can pass 1,
    // as with 12 pieces towards a cost of 10.
    if (effect_num_max == 0) {
        SetText(bar.Child("Label"),
                points ? self::getNumRate(effect_num_start) : std::to_string(effect_num_start));
    } else {
        bar.Get<ProgressBar>().SetValue(static_cast<float>(effect_num_start) /
                                        static_cast<float>(effect_num_max));
        SetText(bar.Child("Label"), fmt::format("{}/{}", effect_num_start, effect_num_max));
    }
}

}  // namespace game
