/*
 * Routes clicks, presses and key messages on the battle display to the panel part that handles
 * them. Clicks and presses are told apart by the name of the object that was hit, key messages by
 * their first word. The two special skills can be asked for by button or by key, and both ways
 * meet in RequestSpecialSkill, which checks the energy before a release is sent.
 */
#include "game/battle_view/hud/battle_panel.h"

#include "engine/core/parse_number.h"
#include "game/aftermath/tutorial/new_player_guide.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/boss_info.h"
#include "game/battle_view/hud/flight_effects.h"
#include "game/battle_view/hud/quality_panel.h"
#include "game/battle_view/hud/quick_messages.h"
#include "game/battle_view/hud/rank_board.h"
#include "game/battle_view/hud/skill_buttons.h"
#include "game/battle_view/hud/talent_roll.h"
#include "game/data/tables/config.h"
#include "game/lobby/social/friend_panel.h"
#include "game/lobby/social/notice_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/mobile_keyboard.h"

namespace game {
namespace {

/// A social button carries the player's guid as the name of its first child.
uint64_t PlayerOf(const Object& button) { return engine::ParseNumber<uint64_t>(button.child(0).name()); }

// A guid has to lie above kMaxRobotNumber to reach the friend panel; one that is equal or lower
// brings up a notice instead.
void Block(uint64_t guid) {
    if (guid > kMaxRobotNumber) {
        kez::player_t player;
        player.set_guid(guid);
        FriendPanel::AddPlayerBlack(player);
    } else {
        prompts::ShowNoticeKey("BattlePanel_015");
    }
}

}  // namespace

void BattlePanel::OnClick(Object& go) {
    const std::string name = go.name();
    // The quality panel sees the name first, and a click that it takes goes no further.
    if (quality_->OnClick(name)) return;
    if (name == "sskill") {
        RequestSpecialSkill(skill_ids::kSnowman);
    } else if (name == "sskill_2") {
        RequestSpecialSkill(skill_ids::kSprint);
    } else if (name == "thskill") {
        flight_effects_->ReplaceSkill();
    } else if (name == "killRankBtn") {
        rank_board_->ChooseTab(RankType::KILL_TEAMSCORE);
    } else if (name == "scoreRankBtn") {
        rank_board_->ChooseTab(RankType::SCORE);
    } else if (name == "hor_item" || name == "hor_close") {
        // One branch serves both buttons: for "hor_item" the comparison is true and opens the
        // list, for "hor_close" it is false and shuts it.
        SetActive("center/hornor_list_panel", name == "hor_item");
    } else if (name == "2nd") {
        talent_roll_->Pick(go);
    } else if (name == "kjMsg") {
        quick_messages_->ToggleList();
    } else if (name == "guide_ok_btn") {
        NewPlayerGuide::CMSG_GUIDE(false);
    } else if (name == "skip_close_btn") {
        HideGuideSkipPanel();
    } else if (name == "friend") {
        NoticePanel::Instance->InitAddPanel(PlayerOf(go));
    } else if (name == "black_list") {
        Block(PlayerOf(go));
        // The button goes away whichever way Block went, so also after a mere notice.
        go.SetActive(false);
    }
}

void BattlePanel::OnPress(Object& go, bool state) {
    if (go.name() == "boss_buff_icon") boss_info_->ShowBuffDescription(state);
}

void BattlePanel::MobileKeyBoardEvent(const s_message& message) {
    const Params& arguments = message.m_object;
    if (arguments.Text(0) == "talent") {
        talent_roll_->PickByKey(arguments.Text(1));
    } else if (arguments.Text(0) == "skillrelease") {
        const auto slot = arguments.Get<SkillType>(1);
        // A key is its button: energy spent behind a block would strand a step of the tutorial.
        if (slot == SkillType::Skill_1 && Admits("sskill")) RequestSpecialSkill(skill_ids::kSnowman);
        if (slot == SkillType::Skill_2 && Admits("sskill_2")) RequestSpecialSkill(skill_ids::kSprint);
        // The wheel is handed the local player by reference, so he has to exist before the key is
        // passed on.
        if (slot == SkillType::Skill_3 && BattlePlayers::me) {
            skill_buttons_->OnWheelKey(*BattlePlayers::me, arguments.Or<Skillrelease>(2));
        }
    }
}

void BattlePanel::RequestSpecialSkill(int skill_id) {
    const t_skill* skill = Config::get_t_skill(skill_id, 1);
    // Without a local player or a table row for level 1 of the skill, the request is dropped with
    // no notice.
    if (!BattlePlayers::me || !skill) return;
    const battle_player& me = BattlePlayers::me->player;
    // Asking for the snowman while being one means leaving it. That has to work with no energy
    // left, or the player would be stuck in that shape.
    const bool leaves_snowman = skill_id == skill_ids::kSnowman && me.is_xueren;
    // The player's energy is counted in units POWERUP times finer than the cost in the table, so
    // the cost is scaled up before the two are compared.
    if (me.cost < BattlePlayers::POWERUP * skill->cost && !leaves_snowman) {
        prompts::ShowNoticeKey("BattlePanel_014");
        return;
    }
    // The tutorial's snowman has to sit its time out.
    if (Battle::is_newplayer_guide && skill_id == skill_ids::kSnowman && !me.is_xueren) {
        SetActive("bottomright/skill_mask_4", true);
    }
    Battle::send_release(skill_id, 0, 0, 0, 0);
}

}  // namespace game
