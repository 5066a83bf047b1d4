// The hall's ways into an online battle. Each ends in the battle link, which changes the state once it is up.

#include "game/data/self.h"
#include "game/flow/battle_state_tcp.h"
#include "game/flow/battle_tcp.h"
#include "game/lobby/hall/hall_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/battle_entry.pb.h"

namespace game {
namespace {

void ConnectTo(const auto& battle) {
    BattleStateTcp::Init(battle.tcp_ip(), battle.tcp_port());
    BattleTcp::Connect(battle.udp_ip(), battle.udp_port());
}

void TellBattleEnded() { prompts::ShowDialogKey("HallPanel_020", "HallPanel_023"); }

}  // namespace

void HallPanel::SMSG_SINGLE_BATTLE(const protocol::game::smsg_single_battle& battle) {
    self::battle_code = battle.code();
    ConnectTo(battle);
}

void HallPanel::SMSG_HAS_BATTLE() {
    if (!tip_battle_message) return;
    // Taken first, so that a malformed one is reported only once.
    const auto battle =
        Decode<protocol::game::smsg_has_battle>(std::exchange(tip_battle_message, {})->buffer);
    GUIRoot::HideGUI("SignPanel", true);
    GUIRoot::HideGUI("SetPanel", true);
    gonggao_time = 0;
    self::battle_code = battle.code();
    prompts::ShowDialogKey("HallPanel_021", "HallPanel_022", {kForever, [battle] { rebattle(battle); }});
}

void HallPanel::rebattle(const protocol::game::smsg_has_battle& battle) {
    if (tip_battle_flag) return ConnectTo(battle);
    // Not at once: the dialog whose button this is closes after its action, and would take the new one along.
    LuaHelper::GetTimerManager()->AddTimer("HallPanel_rebattle", {kForever, TellBattleEnded}, 0);
}

void HallPanel::ResumeBrokenBattle() {
    if (std::exchange(self::IsBrokenLine, false)) BattleTcp::Connect();
}

}  // namespace game
