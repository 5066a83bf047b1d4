/*
 * Draws the chest screen from the player record and keeps it current. A repeating timer redraws
 * the battle chest and the slots from that record, so a reply only has to update the record for
 * the screen to follow. Opening the screen requests the state, builds one view per slot and draws
 * what the record already holds. A tap changes nothing here: it opens ChestPanel and hands it an
 * action that repeats the request, whose reply lands in the same record.
 */
#include "game/lobby/shop/chest_show_panel.h"

#include "engine/core/launch_resets.h"
#include "engine/core/parse_number.h"
#include "game/data/rules/chest_clock.h"
#include "game/data/rules/chest_loot.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/shop/chest_mode.h"
#include "game/lobby/shop/shortage.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/proto/chest.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/date_time.h"

namespace game {
namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("ChestShowPanel", ChestShowPanel::Instance);

// Redraw period. No event marks the end of a countdown; the next redraw notices it, so this bounds
// how late a chest turns to open.
constexpr float kTickSeconds = 0.1f;
constexpr int kCostColour = 2;

}  // namespace

// Static and free of panel state, so it can be handed to ChestPanel as a plain action and run
// without a pointer to this panel.
void ChestShowPanel::CMSG_BOX_INFO() {
    protocol::game::cmsg_box_info request;
    request.set_index(1);
    request.set_count(2);
    GameTcp::Send(opclient_t::CMSG_BOX_INFO, request, {opclient_t::SMSG_BOX_INFO});
}

void ChestShowPanel::OnInit() {
    CMSG_BOX_INFO();
    Instance = this;
    ShowBackBar(BackPanel::kNameOnly);

    Object& battle = Child("main_panel/battle_chest");
    if (const tdic_chest* chest = Config::get_t_chest(rules::kBattleChest))
        IconPanel::SetIcon(battle.Get<Sprite>("icon"), chest->icon);
    SetTextKey(battle.Child("tip_task"), "ChestShowPanel_001");
    OnClick(battle.Child("icon"), &ChestShowPanel::Click, "du");
    AddRepeatTimer("ChestShowPanel", &ChestShowPanel::RefreshChestUIDate, kTickSeconds, kTickSeconds);

    // The views must exist before the slots are drawn, because RefreshChestPanel returns without
    // drawing while chest_list is short.
    InitChest();
    const int slots = self::player->box_ids_size();
    for (int slot = 1; slot <= slots; ++slot) RefreshChestPanel(slot);
    InitBattleChest();
    GUIRoot::UIEffectScalePos(Child("main_panel"), true, GUIRoot::kGrow, Child("grow_from").local_position());
    OnReply(opclient_t::SMSG_BOX_INFO, &ChestShowPanel::SMSG_BOX_INFO);
    OnMessage(BackPanel::kRechargeMessage, [] {});
    OnMessage("team_join_msg", &ChestShowPanel::TeamJoin);
}

// The timer goes by the same name it was added under. Its callback draws into the views whose
// references are dropped here.
void ChestShowPanel::OnDestroy() {
    RemoveRepeatTimer("ChestShowPanel");
    chest_list.clear();
}

// Clones one template per slot. Views are pushed in slot order, so slot n is found at index n - 1
// of chest_list.
void ChestShowPanel::InitChest() {
    const Object& model = Child("main_panel/chest_res");
    Object& grid = Child("main_panel/Scroll View/content");
    const tdic_reward* jewel = Config::get_t_resource(kResourceJewel);
    for (int i = 1; i <= rules::kChestSlots; ++i) {
        Object& view = LuaHelper::Instantiate(model, grid);
        view.SetLocalScale(Vec3(1));
        Object& bg = view.Child("bg");
        // The name carries the slot number to the click: the third view is named 3, and OpenChest
        // parses that back and reads box_ids(2).
        bg.SetName(std::to_string(i));
        if (jewel) IconPanel::SetIcon(view.Get<Sprite>("unlock_panel/open_inf"), jewel->small_icon);
        OnClick(bg, &ChestShowPanel::OpenChest, "du");
        chest_list.push_back(view);
        view.SetActive(true);
    }
    grid.Get<Grid>().Reposition();
}

void ChestShowPanel::RefreshChestUIDate() {
    InitBattleChest();
    const int slots = self::player->box_ids_size();
    for (int slot = 1; slot <= slots; ++slot) RefreshChestPanel(slot);
}

// Picks the slot's state from the record. An id of 0, or one without a table row, is empty. The
// slot being opened counts down and then shows open. Any other chest shows how long it takes, as
// unlock while some slot is being opened and as have when none is: with box_open_slot 2, a chest
// in slot 3 gets unlock; with 0 it gets have.
void ChestShowPanel::RefreshChestPanel(int slot) {
    // Only four slots have views, whatever the record holds.
    if (slot < 1 || slot > rules::kChestSlots || std::ssize(chest_list) < rules::kChestSlots) return;
    const kez::player_t& player = *self::player;
    // Slots count from 1, the record's list from 0. The check above covers only the views, so
    // callers must keep slot within box_ids_size, as both loops do.
    const int id = player.box_ids(slot - 1);
    Object& view = *chest_list[static_cast<size_t>(slot - 1)];
    const tdic_chest* chest = id == 0 ? nullptr : Config::get_t_chest(id);
    if (!chest) return ChestState(view, chest_state::empty);

    IconPanel::SetIcon(view.Get<Sprite>("icon"), chest->icon);
    view.Get<Label>("name").SetText(chest->name);
    if (slot == player.box_open_slot()) {
        const std::uint64_t now = TimerManager::now();
        // Strict, so a chest is open at the very moment box_open_time is reached, and the time
        // left is only worked out while some remains.
        if (now < player.box_open_time()) {
            ChestState(view, chest_state::lock_state);
            const std::uint64_t left = rules::TimeLeft(player.box_open_time(), now);
            view.Get<Label>("unlock_panel/open_inf/cost")
                .SetText(FontColor(kCostColour) + "x" + std::to_string(rules::SkipCost(left)));
            view.Get<Label>("unlock_panel/time").SetText(TimeUtil::count_time(left));
            return;
        }
        return ChestState(view, chest_state::open);
    }
    // A negative time is raised to 0 before the cast, since it would otherwise wrap to a huge
    // unsigned value. The text can be set ahead of ChestState because have and unlock leave the
    // tip alone.
    view.Get<Label>("tip").SetText(Config::Format(
        ScriptText("ChestShowPanel_002"),
        {TimeUtil::count_time(static_cast<std::uint64_t>(std::max(chest->get_time(), 0)) * kSecondMs)}));
    ChestState(view, player.box_open_slot() != 0 ? chest_state::unlock : chest_state::have);
}

// Resets the shared parts first, then lets each case change what differs. The same view is redrawn
// through many states, so without the reset an icon hidden by empty would stay hidden once a chest
// arrives.
void ChestShowPanel::ChestState(Object& view, chest_state state) {
    SetActive(view.Child("name"), true);
    SetActive(view.Child("tip"), true);
    SetText(view.Child("Label"), "");
    // The background is the first child, named by its slot number.
    Sprite& bg = view.children().front()->Get<Sprite>();
    bg.SetSprite("nxxt_004");
    SetActive(view.Child("icon"), true);
    // Sets all three panels on every call, so none is left over from the previous state.
    const auto panels = [&](bool unlock, bool have, bool open) {
        SetActive(view.Child("unlock_panel"), unlock);
        SetActive(view.Child("have_panel"), have);
        SetActive(view.Child("open_panel"), open);
    };
    switch (state) {
        case chest_state::empty:
            panels(false, false, false);
            for (const char* part : {"icon", "name", "tip"}) SetActive(view.Child(part), false);
            SetTextKey(view.Child("Label"), "ChestShowPanel_003");
            break;
        case chest_state::have:
            panels(false, true, false);
            break;
        case chest_state::lock_state:
            panels(true, false, false);
            SetText(view.Child("tip"), "");
            break;
        case chest_state::open:
            panels(false, false, true);
            SetTextKey(view.Child("tip"), "ChestShowPanel_004");
            bg.SetSprite("nxxt_002");
            // The counter belongs to the panel and not to a slot. Only the step from 0 plays the
            // sound; later redraws of an open chest stay silent.
            if (sound_play_time++ == 0) PlaySound("show");
            break;
        case chest_state::unlock:
            panels(false, false, false);
            break;
        case chest_state::close:
            panels(false, false, false);
            SetActive(view.Child("name"), false);
            SetActive(view.Child("icon"), false);
            break;
    }
}

// For this chest the table's time is a count to reach, not a duration. With 3 of 10 the bar stands
// at 0.3; a count of zero or less fills the bar and avoids dividing by zero.
void ChestShowPanel::InitBattleChest() {
    const tdic_chest* chest = Config::get_t_chest(rules::kBattleChest);
    if (!chest) return;
    const kez::player_t& player = *self::player;
    Object& battle = Child("main_panel/battle_chest");
    const int need = chest->time;
    SetActive(battle.Child("open_tip"), false);
    battle.Get<ProgressBar>("pro").SetValue(
        need > 0 ? static_cast<float>(player.box_zd_num()) / static_cast<float>(need) : 1);
    if (player.box_zd_opened() < 1) {
        SetTextKey(battle.Child("tip"), "ChestShowPanel_007");
        SetText(battle.Child("Label"), fmt::format("{}/{}", player.box_zd_num(), need));
        if (player.box_zd_num() == need) {
            SetTextKey(battle.Child("Label"), "ChestShowPanel_008");
            SetActive(battle.Child("open_tip"), true);
        }
    } else {
        SetTextKey(battle.Child("tip"), "ChestShowPanel_005");
        SetTextKey(battle.Child("Label"), "ChestShowPanel_006");
    }
}

// Ignores only a chest that was already opened; one that is still filling opens the panel too.
void ChestShowPanel::Click() {
    if (self::player->box_zd_opened() != 0) return;
    GUIRoot::ShowGUI("ChestPanel",
                     {chest_mode::kBattle, rules::kBattleChest, Action(kForever, &CMSG_BOX_INFO)});
}

// A name that is no number becomes slot 0 and is turned away by the range test, which has to come
// before box_ids is read.
void ChestShowPanel::OpenChest(Object& bg) {
    const int slot = engine::TryParseNumber<int>(bg.name()).value_or(0);
    const kez::player_t& player = *self::player;
    if (slot < 1 || slot > player.box_ids_size() || player.box_ids(slot - 1) == 0) return;
    GUIRoot::ShowGUI("ChestPanel", {chest_mode::kSlot, slot, Action(kForever, &CMSG_BOX_INFO)});
}

void ChestShowPanel::SMSG_BOX_INFO(const protocol::game::smsg_box_info& reply) {
    kez::player_t& player = *self::player;
    player.set_box_zd_num(reply.box_zd_num());
    player.set_box_zd_opened(reply.box_zd_opened());
    player.set_box_open_slot(reply.box_open_slot());
    player.set_box_open_time(reply.box_open_time());
    // Copies up to the shorter of the two lists. The record's list never grows here, and entries
    // beyond the reply keep their ids.
    for (int i = 0; i < reply.box_ids_size() && i < player.box_ids_size(); ++i)
        player.set_box_ids(i, reply.box_ids(i));
    // The battle chest is redrawn at once; the slots follow on the next timer tick.
    InitBattleChest();
}

}  // namespace game
