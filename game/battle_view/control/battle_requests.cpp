// What the controller sends of its own accord, and what it does in the server's place when offline.

#include "engine/core/parse_number.h"
#include "engine/core/random.h"
#include "game/battle/battle_players.h"
#include "game/battle/battle_result.h"
#include "game/battle/battle_start.h"
#include "game/battle/battle_state.h"
#include "game/battle_view/control/battle.h"
#include "game/data/rules/bonuses.h"
#include "game/data/self.h"
#include "game/flow/game_tcp.h"
#include "game/net/message.h"
#include "game/net/network_manager.h"
#include "game/net/proto/battle_card.pb.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/join_op.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/lua_helper.h"
#include "game/shell/server_clock.h"

namespace game {
namespace {

using namespace protocol::game;
using enum opclient_t;

constexpr int kOfflineFightRunning = 8;
constexpr int kSeedLimit = 99'999'999;
constexpr int kSeedStepLimit = 999;
/// Where the local player's release counter starts, clear of the robots'.
constexpr int kOfflineReleaseBase = 10'000'000;

}  // namespace

// The account id is kept as text while the wire carries a 64-bit number, so it is parsed anew on
// each call. `SMSG_BATTLE_KICK` compares it with the guid of the kicked player.
std::uint64_t Battle::LocalGuid() { return engine::ParseNumber<std::uint64_t>(self::guid); }

// Online this only asks: the world starts later, when `SMSG_BATTLE_LINK` hands the reply to
// `StartLinkedWorld`. Offline the world has started by the time this returns, unless starting
// failed.
void Battle::send_link() {
    BattlePlayers::Fini();
    BattlePlayers::settings.local_guid = self::guid;
    BattlePlayers::settings.account_level = self::player->level();
    if (is_online) return RequestLink();

    const int seed = engine::Random::Range(0, kSeedLimit);
    const int seed_add = engine::Random::Range(0, kSeedStepLimit);
    // A world that fails to start is left at once, before the server is told that an offline fight
    // runs.
    if (!StartOfflineWorld(seed, seed_add)) return Leave();
    send_offline_state(kOfflineFightRunning);
}

// Leaves the world as it stands. `send_link` clears it first, while a kick keeps it and sets
// `IsScore`, so that the same reply only amends the scores.
void Battle::RequestLink() {
    cmsg_battle_link request;
    request.set_guid(LocalGuid());
    request.set_code(self::battle_code);
    SendBattleUdp(request, CMSG_BATTLE_LINK);
}

void Battle::send_in() {
    if (is_online) return SendBattleNullUdp(CMSG_BATTLE_IN);
    msg_battle_op join =
        MakeJoinOp(rules::BattleCard(*self::player, self::roles, ServerClock::now()), kOfflineReleaseBase);
    join.set_guid(LocalGuid());
    // Stamped one past the current count: with `zhen` at 0 the join carries 1.
    join.set_zhen(BattlePlayers::zhen + 1);
    BattlePlayers::AddOperation(join);
}

// Offline the world is cleared too, but nothing here asks for another.
void Battle::send_reset() {
    BattlePlayers::Fini();
    if (!is_online) return;
    SendBattleNullUdp(CMSG_BATTLE_RESET);
    // Zero differs from empty: it starts the wait, which `SMSG_BATTLE_LINK` clears once a world
    // has started from the reply.
    rebuild_time_ = 0;
}

// Without a local unit nothing is uploaded. The snapshot travels on the state link, unlike the
// checksum and the result, which use the battle link.
void Battle::send_state() {
    if (!is_online || !BattlePlayers::me) return;
    cmsg_battle_state upload;
    upload.set_guid(LocalGuid());
    *upload.mutable_state() = TakeSnapshot();
    SendBattleTcp(upload, CMSG_BATTLE_STATE);
}

// The checksum is paired with the `zhen` it was taken at, so both must be read with no frame
// played in between.
void Battle::send_code() {
    if (!is_online) return;
    msg_battle_code checksum;
    checksum.set_zhen(BattlePlayers::zhen);
    checksum.set_code(StateChecksum());
    SendBattleUdp(checksum, CMSG_BATTLE_CODE);
}

// The report is built from the world, so `Finish` calls this while the world still stands.
void Battle::send_result() {
    if (is_online) SendBattleUdp(BuildResultReport(), CMSG_BATTLE_END);
}

std::array<std::uint8_t, 16> Battle::get_string() { return StateDigest(); }

// Goes through `GameTcp`, since an offline battle has asked for no battle link.
void Battle::send_offline_state(int state) {
    cmsg_offline_battle notice;
    notice.set_fight(state);
    GameTcp::Send(CMSG_OFFLINE_BATTLE, notice);
}

void Battle::SendBattleUdp(const google::protobuf::Message& msg, opclient_t opcode) {
    LuaHelper::GetNetManager()->SendMessage(kBattleLink, opcode, msg);
}

void Battle::SendBattleNullUdp(opclient_t opcode) {
    LuaHelper::GetNetManager()->SendMessageNull(kBattleLink, opcode);
}

void Battle::SendBattleTcp(const google::protobuf::Message& msg, opclient_t opcode) {
    LuaHelper::GetNetManager()->SendMessage(kBattleStateLink, opcode, msg);
}

// The mask is requested before the message is sent. A null `msg` sends the opcode alone.
void Battle::SendCircle(opclient_t opcode, const google::protobuf::Message* msg,
                        const std::vector<opclient_t>& replies, const std::string& text, int time) {
    if (!replies.empty()) Message::OnMask({}, text, time);
    msg ? SendBattleUdp(*msg, opcode) : SendBattleNullUdp(opcode);
}

}  // namespace game
