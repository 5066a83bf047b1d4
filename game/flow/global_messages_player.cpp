// What keeps the player store current: the reload after a reconnect, balances, mail, sharing and rejoin
// offers.
#include "game/data/rules/progress.h"
#include "game/data/self.h"
#include "game/data/store_hooks.h"
#include "game/flow/game_tcp.h"
#include "game/flow/global_messages.h"
#include "game/flow/player_load.h"
#include "game/flow/server_hooks.h"
#include "game/flow/state.h"
#include "game/net/prompts.h"
#include "game/net/proto/login.pb.h"
#include "game/net/proto/mail.pb.h"
#include "game/net/proto/reward.pb.h"
#include "game/shell/lua_helper.h"
#include "game/shell/share_manager.h"

namespace game {
namespace {

using namespace protocol::game;

constexpr int kQuietUpdate = 1;  ///< The `op` of balances that the currency bars must not show yet.

// Takes the raw message so that nothing is decoded until the state shows that the reload belongs
// here.
void SMSG_LOGIN_PLAYER(const s_net_message& message) {
    if (State::cur_state != GameState::ss_hall) return;  // During a sign-in the answer is LoginPanel's.
    const auto reply = Decode<smsg_login_player>(message.buffer);
    // The old data is cleared so that StoreRecords does not add the roles and battles to those
    // already held. Without a profile the clearing is skipped and StoreProfile throws, which
    // leaves the current data in place.
    if (reply.has_player()) self::ClearData();
    StoreProfile(reply);
    StoreRecords(reply);
    self::check_role();
    ServerHooks::refresh_roll_reward();
}

void SMSG_NOTIFY_RESOURCE(const smsg_notify_resource& update) {
    // With no player loaded the balances are dropped, but the bars may still be refreshed below.
    if (self::player) {
        self::player->set_qix(update.qix());
        self::player->set_qixp(update.qixp());
        self::player->set_qixpfrozen(update.qixpfrozen());
        self::player->set_gold(update.gold());
        self::player->set_jewel(update.jewel());
    }
    if (update.op() != kQuietUpdate) StoreHooks::refresh_money();
}

void SMSG_POST_NUM(const smsg_post_num& update) {
    self::post_num = update.post_num();
    StoreHooks::show_tip();
}

void SMSG_HAS_BATTLE(const s_net_message& message) { ServerHooks::offer_rejoin(message); }

/// The answer to the debug check is only decoded.
void SMSG_CHECKDATA(const smsg_checkdata&) {}

// The link is checked first, so the player record is not asked for while offline. A nonzero
// fenxiang_state means that the share has been counted, and no further request is sent.
void ShareSuccess() {
    if (!GameTcp::Isconnect() || SignedInPlayer().fenxiang_state() != 0) return;
    prompts::ShowNoticeKey("Message_011");
    GameTcp::SendAnswers(opclient_t::CMSG_FENXIANG, {opclient_t::SMSG_FENXIANG});
}

// The state goes from 0 to 1 once, so a repeated answer adds no second step of progress.
void SMSG_FENXIANG() {
    kez::player_t& player = SignedInPlayer();
    if (player.fenxiang_state() != 0) return;
    player.set_fenxiang_state(1);
    self::add_all_type_num(rules::kProgressShare, 1);
    StoreHooks::show_tip();
}

void SMSG_FENXIANG_NUM(const smsg_fenxiang_num& update) {
    kez::player_t& player = SignedInPlayer();
    // The message carries the new count, not the gain, so the difference is booked: from 5 to 8
    // adds 3. This has to come before the stored count is overwritten.
    self::add_resource(kResourceSnow, update.fenxiang_num() - player.fenxiang_num());
    player.set_fenxiang_num(update.fenxiang_num());
    player.set_fenxiang_total_num(update.fenxiang_total_num());
    ServerHooks::refresh_share_panel();
}

}  // namespace

void GlobalMessages::ListenForPlayerUpdates() {
    // Sharing is reported by the share manager and not by a server message, so it is hooked up
    // separately.
    LuaHelper::GetShareManager()->ShareFunc = {kForever, ShareSuccess};
    On(opclient_t::SMSG_LOGIN_PLAYER, SMSG_LOGIN_PLAYER);
    On(opclient_t::SMSG_NOTIFY_RESOURCE, SMSG_NOTIFY_RESOURCE);
    On(opclient_t::SMSG_POST_NUM, SMSG_POST_NUM);
    On(opclient_t::SMSG_HAS_BATTLE, SMSG_HAS_BATTLE);
    On(opclient_t::SMSG_CHECKDATA, SMSG_CHECKDATA);
    On(opclient_t::SMSG_FENXIANG, SMSG_FENXIANG);
    On(opclient_t::SMSG_FENXIANG_NUM, SMSG_FENXIANG_NUM);
}

}  // namespace game
