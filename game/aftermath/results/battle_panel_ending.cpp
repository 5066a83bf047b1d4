// The way from a battle's end, through the end screens, back to the hall.

#include "engine/scene/audio_source.h"
#include "game/aftermath/results/cup_screen.h"
#include "game/aftermath/results/detail_screen.h"
#include "game/aftermath/results/result_screen.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/battle_view/scene/battle_scene.h"
#include "game/flow/game_tcp.h"
#include "game/flow/state.h"
#include "game/lobby/shop/share_mode.h"
#include "game/net/proto/battle_entry.pb.h"

namespace game {
namespace {

/// Long enough that a click meant for the fight does not skip the first screen.
constexpr double kEndDelaySeconds = 1;
// Reported and shown when the local player is not among the finishers.
constexpr int kNoRank = -1;

// Stops what would go on behind the end screens. The list can hold empty references, and not every
// effect has a sound, hence the two checks.
void QuietenField() {
    for (const auto& unit : BattlePlayers::players_list) unit->del_pre_eff();
    for (const Ref<Object>& effect : Battle::scene().EffectObjects()) {
        if (!effect) continue;
        if (const auto source = effect->GetComponent<engine::AudioSource>()) source->SetEnabled(false);
    }
}

}  // namespace

// The outcome has to exist first, because each screen is handed a reference to it. It is still
// blank here; show_end later assigns into the same object instead of replacing it, which would
// leave those references dangling.
void BattlePanel::InitEndScreens() {
    outcome_ = std::make_unique<BattleOutcome>();
    result_screen_ = std::make_unique<ResultScreen>(*this, *outcome_);
    cup_screen_ = std::make_unique<CupScreen>(*this, *outcome_);
    detail_screen_ = std::make_unique<DetailScreen>(*this, *outcome_);
    OnClick("die_report/return", &BattlePanel::hreturn);
    OnClick("topright/settings/pic", &BattlePanel::GoBackHall);
}

void BattlePanel::show_end() {
    HideDeathReport();
    QuietenField();
    HideTalentPage();

    *outcome_ = BattleOutcome::SumUp(self_player_level);
    // Read from the fresh outcome, so the assignment above has to come first; the report and the
    // result screen then get the same rank.
    const int rank = outcome_->own ? outcome_->own->rank : kNoRank;
    CMSG_OFFLINE_BATTLE_END(rank);
    result_screen_->ShowPlace(rank);
    // While this is above zero, CountPlayerCup and InitDetailPanel ignore their calls.
    end_time_ = kEndDelaySeconds;
}

void BattlePanel::CMSG_OFFLINE_BATTLE_END(int rank) {
    // Only offline battles report their end from here.
    if (Battle::is_online) return;
    protocol::game::cmsg_offline_battle_end report;
    report.set_rank(rank);
    GameTcp::Send(opclient_t::CMSG_OFFLINE_BATTLE_END, report);
}

void BattlePanel::CountPlayerCup() {
    // With no cup at stake the cup screen is skipped. The wait still holds, because
    // InitDetailPanel checks it for itself.
    if (!outcome_->is_ranked()) return InitDetailPanel();
    if (end_time_ > 0) return;
    HideEndScreens();
    // This choice lasts until the detail screen opens, which puts its rank type in place of it if
    // there is one.
    share_type_ = outcome_->cup_share_type().value_or(share_type_);
    cup_screen_->Show();
}

void BattlePanel::InitDetailPanel() {
    if (end_time_ > 0) return;
    HideEndScreens();
    share_type_ = outcome_->rank_share_type().value_or(share_type_);
    detail_screen_->Show();
}

// Goes from the place to the table within the same result screen; hiding everything first clears
// the way whichever screen was up.
void BattlePanel::end_click() {
    HideEndScreens();
    result_screen_->ShowTable();
}

// Hides all three, so that callers need not know which one is showing.
void BattlePanel::HideEndScreens() {
    result_screen_->Hide();
    cup_screen_->Hide();
    detail_screen_->Hide();
}

void BattlePanel::Share() {
    GUIRoot::ShowGUI("SharePanel", {share_mode::kShareOnly, std::string(share_type_)});
}

void BattlePanel::hreturn() { Battle::hreturn(); }

void BattlePanel::GoBackHall() {
    const bool tutorial = Battle::is_newplayer_guide;
    // Nothing is left yet: the action is handed to the panel as its answer to the first button
    // text. The tutorial leaves through Battle::hreturn, any other battle by changing the state to
    // the hall.
    const Action leave =
        tutorial ? Bind(&Battle::hreturn) : Bind([] { State::ChangeState(GameState::ss_hall); });
    GUIRoot::ShowGUI("SelectPanel", {ScriptText(tutorial ? "BattlePanel_009" : "BattlePanel_012"),
                                     ScriptText("BattlePanel_010"), leave, ScriptText("BattlePanel_011")});
    // Called outside the leave action, so it does not depend on that action being run.
    Battle::send_offline_state(0);
}

}  // namespace game
