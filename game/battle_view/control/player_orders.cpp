// What the local player tells its unit to do.

#include <initializer_list>
#include <utility>

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/net/proto/battle_msg.h"
#include "game/net/proto/battle_op.pb.h"

namespace game {
namespace {

using enum e_battle_msg;

/// Online, sends the operation, which acts when the server relays it. Offline, applies it to the local unit
/// now.
template <class Apply>
void Order(e_battle_msg code, std::initializer_list<int> parameters, Apply apply) {
    // Online `apply` is not run, so the local unit changes only once the operation comes back.
    // Offline `code` and `parameters` go unused, and an order given before the world has started
    // or without a local unit is dropped.
    if (Battle::is_online) {
        protocol::game::msg_battle_op op;
        op.set_opcode(static_cast<int>(code));
        op.set_guid(Battle::LocalGuid());
        // The order of the list is the order on the wire, so a release travels as id, x, y,
        // heading and frames charged.
        op.mutable_param_ints()->Add(parameters.begin(), parameters.end());
        Battle::SendBattleUdp(op, opclient_t::CMSG_BATTLE_OP);
    } else if (BattlePlayers::start && BattlePlayers::me) {
        apply(*BattlePlayers::me);
    }
}

}  // namespace

// An order still waiting would otherwise go out with the next flush.
void Battle::ForgetOrders() {
    need_send_move_stop = false;
    need_send_move_stop_action = false;
    need_send_move_stop_r = 0;
    need_send_attackr = false;
    need_send_attackr_r = 0;
}

// Walking and aiming change every engine frame, so only the latest of each waits for the flush.

void Battle::send_move(int r) {
    // Moves and stops share one slot: `send_move(90)` followed by `send_stop(90)` before the flush
    // sends only the stop.
    need_send_move_stop_r = r;
    need_send_move_stop = true;
    need_send_move_stop_action = true;
}

void Battle::send_stop(int r) {
    need_send_move_stop_r = r;
    need_send_move_stop = true;
    need_send_move_stop_action = false;
}

// Aims have a slot of their own, so aiming does not displace a waiting move.
void Battle::send_attackr(int r) {
    need_send_attackr_r = r;
    need_send_attackr = true;
}

void Battle::send_move_stop_true() {
    // The flag is cleared as it is read, so a flush with no newer order sends nothing.
    if (!std::exchange(need_send_move_stop, false)) return;
    need_send_move_stop_action ? send_move1(need_send_move_stop_r) : send_stop1(need_send_move_stop_r);
}

void Battle::send_move1(int r) {
    Order(MSG_BATTLE_MOVE, {r}, [&](BattleAnimal& me) { BattlePlayers::Move1(me, r); });
}

void Battle::send_stop1(int r) {
    Order(MSG_BATTLE_STOP, {r}, [&](BattleAnimal& me) { BattlePlayers::Stop1(me, r); });
}

void Battle::send_attackr_true() {
    if (!std::exchange(need_send_attackr, false)) return;
    const int r = need_send_attackr_r;
    Order(MSG_BATTLE_ATTACKR, {r}, [&](BattleAnimal& me) { BattlePlayers::Attackr1(me, r); });
}

// Goes out without waiting for the flush. In a slot, a 0 soon after a 1 would replace it, and the
// start of the charge would be lost.
void Battle::send_prerelease(int state) {
    Order(MSG_BATTLE_PRERELEASE, {state},
          [&](BattleAnimalPlayer& me) { BattlePlayers::PreRelease1(me, state); });
}

void Battle::send_release(int id, double x, double y, double r, int pzhen) {
    // Converted once, before the branch, so that the wire and the offline call get the same whole
    // numbers.
    const WorldPoint target{BattleOperation::toExactInt(x), BattleOperation::toExactInt(y)};
    const int heading = BattleOperation::toExactInt(r);
    // The charge goes only into the message; `Release1` is called without it.
    Order(MSG_BATTLE_RELEASE, {id, target.x, target.y, heading, pzhen},
          [&](BattleAnimal& me) { BattlePlayers::Release1(me, id, target.x, target.y, heading); });
}

void Battle::send_talent(int talent_id) {
    Order(MSG_BATTLE_TALENT, {talent_id},
          [&](BattleAnimalPlayer& me) { BattlePlayers::Talent1(me, talent_id); });
}

// The offline call takes the sender's guid instead of the unit.
void Battle::send_battle_inside_msg(int id) {
    Order(MSG_BATTLE_INSIDE_MSG, {id},
          [&](BattleAnimal& me) { BattlePlayers::BattleInsideMsg1(me.animal.guid, id); });
}

// The world ignores this operation, so offline there is nothing to apply.
void Battle::send_change_skill() {
    Order(MSG_BATTLE_CHANGE_SKILL, {}, [](BattleAnimal&) {});
}

}  // namespace game
