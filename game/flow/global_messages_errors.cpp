// The server's error message.
#include <map>

#include "engine/core/log.h"
#include "game/data/tables/config.h"
#include "game/flow/battle_tcp.h"
#include "game/flow/game_tcp.h"
#include "game/flow/global_messages.h"
#include "game/flow/login_panel.h"
#include "game/flow/state.h"
#include "game/net/prompts.h"
#include "game/net/proto/error.pb.h"

namespace game {
namespace {

// Refusals that need no more than a short notice, each with its text key. A code that has neither
// a row here nor a case in SMSG_ERROR is only logged. Keys may come from another group, as the
// last row shows.
const std::map<opclient_t, std::string> ErrorCodeKey = {
    {opclient_t::ERROR_WITHDRAW_QIXP_BALANCE, "ERROR_001"},
    {opclient_t::ERROR_EXCHANGE_QIX_BALANCE, "ERROR_002"},
    {opclient_t::ERROR_ALREADY_GET_NFT_DAILY_REWARD, "ERROR_003"},
    {opclient_t::ERROR_HAVE_NO_NFT_ROLE, "ERROR_004"},
    {opclient_t::ERROR_WEB3_ERROR, "ERROR_005"},
    {opclient_t::ERROR_ONE_BOX_OPENING, "ERROR_006"},
    {opclient_t::ERROR_SLOT_ID_INVALID, "ERROR_007"},
    {opclient_t::ERROR_SLOT_IS_EMPTY, "ERROR_008"},
    {opclient_t::ERROR_CHEST_ID_ERROR, "ERROR_009"},
    {opclient_t::ERROR_OPEN_SLOT_EMPTY, "ERROR_010"},
    {opclient_t::ERROR_INSUFFICIENT_CONDITIONS, "ERROR_011"},
    {opclient_t::ERROR_REPEATED_OPENING, "ERROR_012"},
    {opclient_t::ERROR_DEMO_ROLE_PROHIBIT_OPERATION, "ERROR_015"},
    {opclient_t::ERROR_TICKET_FEE_NOT_ENOUGH, "ERROR_016"},
    {opclient_t::ERROR_TEAM_MATCHING, "ERROR_017"},
    {opclient_t::ERROR_TEAM_MATCH_NOT_OPEN, "TeamPanel_023"},
};

// The same account has signed in somewhere else. What follows depends on how much has to be
// closed: nothing at sign-in, the game link in the hall, and both battle links as well in an
// online battle.
void OnSignedInElsewhere() {
    switch (State::cur_state) {
        case GameState::ss_login:
            return prompts::ShowDialogKey("Message_006", "Message_003");
        case GameState::ss_hall:
            // Closing the link ourselves first keeps GameTcp::OnDisconnect quiet. Otherwise its
            // hall case would reconnect at once, without waiting for the player's choice in the
            // dialog.
            GameTcp::Disconnect();
            return prompts::ShowDialogKey("Message_006", "Message_005", {kForever, &GameTcp::ReConnect});
        case GameState::ss_battle:
            // Silenced first here too, or the loss of the game link could close the battle as
            // kGameLinkLost and give the player the wrong reason.
            GameTcp::Disconnect();
            // No dialog is opened here, because BattleTcp::OnDisconnect shows the one for
            // kSignedInElsewhere.
            return BattleTcp::Disconnect1();
        case GameState::ss_ofbattle:
            GameTcp::Disconnect();
            return prompts::ShowDialogKey("Message_006", "Message_007",
                                          {kForever, &BattleTcp::DisconnectClick});
        case GameState::ss_null:
        case GameState::ss_newplayerguide:
            // These states keep their links and show only a notice, or nothing if the table has no
            // row for the code.
            if (const t_error* row = Config::get_t_error(static_cast<int>(opclient_t::ERROR_LOGIN_OTHER))) {
                prompts::ShowNotice(row->text);
            }
            return;
    }
}

void SMSG_ERROR(const s_net_message& message) {
    // Before decoding: even a garbled refusal must give the screen back.
    Message::EndWait();
    // Any error during sign-in ends the attempt, whatever its code, so the panel can start
    // another.
    if (State::cur_state == GameState::ss_login) LoginPanel::Instance().Stop();

    const auto error = Decode<protocol::game::smsg_error>(message.buffer);
    engine::Log::Info("msg.code:{}", error.code());
    // The braces accept any number the server sends, even one without an enumerator; such a code
    // lands in the default case.
    switch (const opclient_t code{error.code()}) {
        case opclient_t::ERROR_SYSTEM:
            // This text comes from the server ready to show, while the other cases look theirs up
            // by key.
            return prompts::ShowNotice(error.text());
        case opclient_t::ERROR_LOGIN_OTHER:
            return OnSignedInElsewhere();
        case opclient_t::ERROR_LOGIN_CODE:
            // The refused code cannot be used again, so the dialog leads to State::Reset and not
            // to a reconnect.
            return prompts::ShowDialogKey("Message_004", "Message_005", {kForever, &State::Reset});
        default:
            if (ErrorCodeKey.contains(code)) return prompts::ShowNoticeKey(ErrorCodeKey.at(code));
            // The player sees nothing for an unknown code, but the wait has already been ended
            // above.
            engine::Log::Info("不存在错误码的操作code:{0}", error.code());
    }
}

}  // namespace

void GlobalMessages::ListenForErrors() { On(opclient_t::SMSG_ERROR, SMSG_ERROR); }

}  // namespace game
