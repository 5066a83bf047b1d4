#pragma once

#include <string>
#include <vector>

#include "game/net/proto/fwd.h"
#include "game/shell/singleton.h"

namespace game {

/// The sign-in, from the server description to the hall or the tutorial; despite its name it has no screen.
/// It asks the gate for a game server, signs in there by account or by token, and loads the player. One timer
/// bounds the whole attempt.
class LoginPanel : public Singleton<LoginPanel> {
public:
    /// Where the account screen keeps the account: a device setting, and an entry of the credential store.
    static constexpr const char* kUserNameKey = "username";
    static constexpr const char* kPasswordKey = "password";

    /// Signs in, unless the server is open to its whitelist only and this account is not on it.
    void Init();
    /// Listens for the server's answers and starts the clock.
    void BeginAttempt();
    /// Sends the sign-in request; called once the game link is up.
    void OnCheckLogin();
    /// Ends the attempt, however it went.
    void Fini();
    /// Ends a failed attempt and gives the screen back. The links are the caller's to close.
    void Stop();

private:
    void Login();
    void OnConnect();
    void RegisterMessage();
    void RemoveMessage() { replies_.clear(); }
    void Fail();
    void SetStage(const std::string& key);

    void SMSG_LOGIN(const protocol::game::smsg_login& reply);
    void SMSG_WBE_LOGIN(const protocol::game::smsg_web_login& reply);
    void SMSG_LOGIN_PLAYER(const protocol::game::smsg_login_player& reply);

    std::string select_text;  ///< The stage reached, shown if time runs out.
    std::vector<Subscription> replies_;
};

/// Lifts the mask after a sign-in has failed at any stage, and makes sure that the player can try again.
void ReturnToAccountScreen();

}  // namespace game
