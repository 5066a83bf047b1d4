#pragma once

#include <string>

#include "game/shell/prelude.h"
#include "game/shell/tool_manager.h"

namespace game {

/// The first screen. It registers accounts, signs in to them and changes their passwords at the account
/// service, and keeps the account for the game's own sign-in, which its start button begins. A launch by
/// token shows none of that and starts at once.
class StartPanel : public BEventListener {
public:
    static inline Ref<StartPanel> Instance;

    void OnInit() override;

    /// Chooses the first view, once the server description is known.
    void InitPanel();
    /// After a failure that has left no view, shows the start button so that the player can try again.
    void OfferRetry();

    std::string getToken() const { return Get<TextInput>("token").value(); }
    void setToken();

    void StartGame();
    void Login(const std::string& name, const std::string& password);
    void InputLogin();
    void Register();
    /// Fills the registration form with an account made up at random.
    void OneKeyRegister();
    void ModifyPassword();

private:
    void BindClose(Object& form, std::string_view button);

    void OnStartButton();

    void CloseUI();
    void ShowView(Object& view);
    void ShowMenu(bool closable);
    void ShowRegistration();

    /// Posts to the account service, and hands `on_code` the number that it answers with.
    void Post(const std::string& operation, const engine::io::HttpForm& form, const std::string& wait_text,
              std::function<void(int code)> on_code);
    void LoginCallBack(int code, const std::string& name, const std::string& password);
    void RegisterCallBack(int code, const std::string& name, const std::string& password);
    void ModifyPasswordCallBack();
    void RegisterSuccess();

    Ref<Object> login_panel_;
    Ref<Object> register_panel_;
    Ref<Object> mod_panel_;  ///< Changes the password.
    Ref<Object> start_panel_;
    Ref<Object> acc_panel_;  ///< The menu that leads to the three forms.
    Ref<Object> shown_view_;
    bool described_ = false;  ///< The server description has arrived; nothing works without it.
};

}  // namespace game
