/*
 * Copies the server's player answer into the store, profile first and lists second. Both the
 * sign-in and the reload in the hall call StoreProfile before StoreRecords, and do work of their
 * own between the two.
 */
#include "game/flow/player_load.h"

#include "engine/core/log.h"
#include "game/data/self.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/login.pb.h"
#include "game/shell/server_clock.h"

namespace game {

void StoreProfile(const protocol::game::smsg_login_player& reply) {
    // Checked before the first assignment, so a failure leaves the old player, mail count and
    // clock untouched.
    if (!reply.has_player()) throw DecodeError("the server's answer holds no player");
    const kez::player_t& player = reply.player();
    engine::Log::Info("Player {} loaded: qix {}, qixp {}, qixpfrozen {}", player.guid(), player.qix(),
                      player.qixp(), player.qixpfrozen());
    self::player = std::make_shared<kez::player_t>(player);
    self::post_num = reply.post_num();
    ServerClock::set_server_time(reply.server_time());
}

// Adds to the store without clearing it; the reload calls ClearData beforehand.
void StoreRecords(const protocol::game::smsg_login_player& reply) {
    for (const kez::role_t& role : reply.roles()) self::add_role(std::make_shared<kez::role_t>(role));
    for (const kez::battle_his_t& record : reply.battle_his()) {
        self::add_battle_result(std::make_shared<kez::battle_his_t>(record));
    }
}

}  // namespace game
