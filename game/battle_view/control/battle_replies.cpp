// What the servers tell a battle.

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/aftermath/achievements/battle_achieve.h"
#include "game/aftermath/tutorial/new_player_guide.h"
#include "game/battle/battle_players.h"
#include "game/battle/battle_result.h"
#include "game/battle/battle_start.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/battle_tcp.h"
#include "game/flow/state.h"
#include "game/net/direct_net_message.h"
#include "game/net/prompts.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/shell/async.h"

namespace game {
namespace {

using namespace protocol::game;

constexpr int kKickOutOfStep = 1;
/// Kicks that are mended in place before the player is sent round by the hall.
constexpr int kKicksForgiven = 2;
/// Every so many amendments of the local score, the mask lingers.
constexpr int kLingerPeriod = 3;
constexpr float kLingerSeconds = 0.5f;

struct Registrations {
    static std::vector<Subscription>& Current() {
        return engine::World::Current().Service<Registrations>().list;
    }

    std::vector<Subscription> list;
};

}  // namespace

void Battle::RegisterMessage() {
    RemoveRegisterMessage();
    const auto on = [](opclient_t opcode, auto handler) {
        Registrations::Current().push_back(DirectNetMessage::AddDirectNetEvent(opcode, {kForever, handler}));
    };
    on(opclient_t::SMSG_BATTLE_LINK, &SMSG_BATTLE_LINK);
    on(opclient_t::SMSG_BATTLE_OP, &SMSG_BATTLE_OP);
    on(opclient_t::SMSG_BATTLE_ZHEN, &SMSG_BATTLE_ZHEN);
    on(opclient_t::SMSG_BATTLE_FINISH, &SMSG_BATTLE_FINISH);
    on(opclient_t::SMSG_GUIDE, &SMSG_GUIDE);
    on(opclient_t::SMSG_BATTLE_KICK, &SMSG_BATTLE_KICK);
    on(opclient_t::SMSG_MATCH_BATTLE_RESULT, &SMSG_MATCH_BATTLE_RESULT);
}

void Battle::RemoveRegisterMessage() { Registrations::Current().clear(); }

void Battle::SMSG_BATTLE_LINK(const smsg_battle_link& reply) {
    if (std::exchange(IsScore, false)) {
        relink_time_.reset();
        return AmendScore(reply);
    }
    if (!reply.has_state()) return engine::Log::Warning("the battle's link reply holds no state");
    ScoreCount = 0;
    self::brokenLineCount = 0;
    // Said as a battle that never got ready: the player is shown why and taken back to the hall.
    if (!StartLinkedWorld(reply)) return BattleTcp::Disconnect3();
    rebuild_time_.reset();
    battle_panel->UpdateRankMeColor();
}

void Battle::AmendScore(const smsg_battle_link& reply) {
    const bool lingers = AmendScores(reply.state()) && ++ScoreCount % kLingerPeriod == 0;
    if (!lingers) return prompts::HideMask();
    Async().WaitForSeconds(kLingerSeconds).Then(Action(kForever, &prompts::HideMask));
}

void Battle::SMSG_BATTLE_OP(const msg_battle_op& op) { BattlePlayers::AddRelayedOperation(op); }

void Battle::SMSG_BATTLE_ZHEN(const smsg_battle_zhen& tick) {
    BattlePlayers::max_zhen = std::min(BattlePlayers::max_zhen + 1, tick.maxzhen());
}

void Battle::SMSG_BATTLE_FINISH() {
    // A battle ends once: a second end would report its result and its counts again.
    if (is_end) return;
    // The end screens and the result report are read from the world. The end comes behind the ticks that
    // released the battle's last frames, and a world that a rebuild has emptied, that is still replaying, or
    // that has not yet played those frames would show and report other standings than its peers'.
    if (!WorldCaughtUp()) {
        end_held_ = true;
        return engine::Log::Info("the battle's end waits for the world to catch up");
    }
    Finish();
}

void Battle::Finish() {
    end_held_ = false;
    battle_panel->show_end();
    send_result();
    is_end = true;
    engine::Time::SetScale(1);
    BattleAchieve::BattleFinish();
}

void Battle::SMSG_GUIDE() {
    NewPlayerGuide::SMSG_GUIDE();
    is_newplayer_guide = false;
    exTime = BattlePlayers::max_zhen;
    State::set_playerguide(0);
}

void Battle::SMSG_BATTLE_KICK(const smsg_battle_kick& kick) {
    if (kick.type() != kKickOutOfStep || kick.guids().empty() || kick.guids(0) != LocalGuid()) return;
    if (self::IsRevisability && self::brokenLineCount > kKicksForgiven) {
        self::IsBrokenLine = true;
        State::ChangeState(GameState::ss_hall);
    } else {
        prompts::ShowMask(Config::get_t_script_str("GameTcp_001"));
        IsScore = true;
        RequestLink();
        relink_time_ = 0;
    }
    if (self::IsRevisability) ++self::brokenLineCount;
}

void Battle::SMSG_MATCH_BATTLE_RESULT(const smsg_match_battle_result& result) {
    smsg_Match_Battle_Result = std::make_shared<const smsg_match_battle_result>(result);
}

}  // namespace game
