/*
 * Runs the tutorial script and settles its end with the server: a request goes out when no step is
 * left or on a skip, and the answer triggers the clean-up and the next state. OnInit has to come
 * first, since updates and the answer use the script unchecked.
 */
#include "game/aftermath/tutorial/new_player_guide.h"

#include "engine/core/launch_resets.h"
#include "game/aftermath/tutorial/guide_script.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/flow/game_tcp.h"
#include "game/flow/state.h"

namespace game {

const bool NewPlayerGuide::kReset =
    engine::LaunchResets::Keep("NewPlayerGuide", script_, is_end, skip_fini_fight);

void NewPlayerGuide::OnInit(BattlePanel& hud) {
    script_ = &hud.object().AddComponent<GuideScript>(hud);
    is_end = false;
    skip_fini_fight = false;
}

void NewPlayerGuide::UpdateGuide() {
    // Testing `is_end` first stops the updates after the last step, so finishing sends one
    // request, not one per frame.
    if (is_end || script_->Update()) return;
    is_end = true;
    CMSG_GUIDE(false);
}

void NewPlayerGuide::CMSG_GUIDE(bool skip) {
    skip_fini_fight = skip;
    GameTcp::SendNull(opclient_t::CMSG_GUIDE);
}

void NewPlayerGuide::SMSG_GUIDE() {
    script_->Fini();
    if (skip_fini_fight) {
        State::ChangeState(GameState::ss_hall);
    } else {
        BattlePlayers::InitOtherAIPos();
    }
}

// Zeros before the first OnInit.
GuidePosition NewPlayerGuide::position() { return script_ ? script_->position() : GuidePosition(); }

}  // namespace game
