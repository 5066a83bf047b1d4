/*
 * Runs the screen on which the player picks an account and starts the game. InitPanel is the hub:
 * it chooses the view when the server description is known, and again after a sign-in or a
 * registration has succeeded. Each form reads its inputs, sends them through Post and gets a
 * number back in its callback; acceptance of a sign-in or registration stores the account with
 * KeepAccount before InitPanel looks for it. ShowView keeps one view up at a time, and an empty
 * `shown_view_` tells OfferRetry that the player has nothing to press.
 */
#include "game/lobby/hall/start_panel.h"

#include <map>

#include "engine/core/launch_resets.h"
#include "engine/core/parse_number.h"
#include "engine/io/device.h"
#include "game/data/self.h"
#include "game/flow/login_panel.h"
#include "game/flow/state.h"
#include "game/lobby/hall/account_rules.h"
#include "game/net/prompts.h"
#include "game/shell/share_manager.h"

namespace game {
namespace {

// Declared for the call it makes during static initialisation; the value itself is not read.
[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("StartPanel", StartPanel::Instance);

using engine::io::Device;

constexpr int kAccepted = 0;
/// The text keys of the service's answers. Any other answer passes in silence.
using Answers = std::map<int, std::string>;
const Answers kLoginAnswers = {{kAccepted, "StartPanel_004"},
                               {-1, "StartPanel_005"},
                               {-2, "StartPanel_006"},
                               {-3, "StartPanel_007"},
                               {-4, "StartPanel_008"}};
const Answers kRegisterAnswers = {
    {kAccepted, "StartPanel_017"}, {-1, "StartPanel_005"}, {-2, "StartPanel_018"}};

/// Keeps the form up until its picture has been taken.
constexpr float kPhotoSeconds = 0.1f;

// The silence covers just the toast: an unlisted code such as -9 still counts as a refusal, since
// the callbacks compare with kAccepted.
void Announce(const Answers& answers, int code) {
    if (answers.contains(code)) prompts::ShowNoticeKey(answers.at(code));
}

std::string Value(const Ref<Object>& form, std::string_view input) {
    return form->Get<TextInput>(input).value();
}

void Clear(const Object& form) {
    for (const auto& input : form.GetComponentsInChildren<TextInput>(engine::Search::kAll))
        input->SetValue("");
}

// The name goes to the settings and the password to the credential store. InitPanel takes the
// presence of the name as the sign that there is an account, so this has to run before it.
void KeepAccount(const std::string& name, const std::string& password) {
    Device& device = Device::Current();
    device.settings().SetString(LoginPanel::kUserNameKey, name);
    device.settings().Save();
    device.credentials().Set(LoginPanel::kPasswordKey, password);
}

}  // namespace

void StartPanel::OnInit() {
    Instance = this;
    // Looked up first, because the bindings below go through these references.
    login_panel_ = Child("Anchor_bottom/login_panel");
    register_panel_ = Child("Anchor_bottom/register_panel");
    mod_panel_ = Child("Anchor_bottom/mod_panel");
    start_panel_ = Child("start_panel");
    acc_panel_ = Child("acc_panel");

    OnClick("start_panel/start_btn", &StartPanel::OnStartButton);
    OnClick("start_panel/Anchor_top_right/set_btn", [this] { ShowMenu(/*closable=*/true); });

    OnClick("acc_panel/acc_login_btn", [this] { ShowView(*login_panel_); });
    OnClick("acc_panel/acc_regist_btn", &StartPanel::ShowRegistration);
    OnClick("acc_panel/acc_mod_btn", [this] { ShowView(*mod_panel_); });
    // Closing the menu chooses the view afresh, which leads back to the start button when an
    // account is kept.
    OnClick("acc_panel/Anchor/acc_close_btn", &StartPanel::InitPanel);

    OnClick(login_panel_->Child("login_btn"), &StartPanel::InputLogin);
    OnClick(register_panel_->Child("register_btn"), &StartPanel::Register);
    OnClick(register_panel_->Child("Anchor/quick_reg_btn"), &StartPanel::OneKeyRegister);
    OnClick(mod_panel_->Child("mod_btn"), &StartPanel::ModifyPassword);
    BindClose(*login_panel_, "log_close_btn");
    BindClose(*register_panel_, "rg_close_btn");
    BindClose(*mod_panel_, "mod_close_btn");

    // No view is opened here. That is left to InitPanel, which needs the description requested by
    // this call.
    self::InitServer(self::kForAccountScreen);
    setToken();
}

void StartPanel::BindClose(Object& form, std::string_view button) {
    OnClick(form.Child(button), [this, &form] {
        // Leaving a form empties it, so a half-typed password is not there when it is opened
        // again.
        Clear(form);
        ShowView(*acc_panel_);
    });
}

void StartPanel::InitPanel() {
    CloseUI();
    described_ = true;
    // A launch by token starts with no view up, which is the state OfferRetry looks for if the
    // start fails.
    if (AppFacade::IsToke && AppFacade::IsAuto) return StartGame();

    const engine::io::Settings& settings = Device::Current().settings();
    if (settings.Has(LoginPanel::kUserNameKey)) {
        SetText("start_panel/id",
                ScriptText("StartPanel_001") + " " + settings.GetString(LoginPanel::kUserNameKey));
        // OfferRetry may have hidden this button.
        SetActive("start_panel/Anchor_top_right/set_btn", true);
        ShowView(*start_panel_);
    } else if (self::review == 1) {
        ShowRegistration();
    } else {
        // Without a kept account there is nothing to go back to: a close button would run
        // InitPanel and land here again.
        ShowMenu(/*closable=*/false);
    }
}

void StartPanel::OfferRetry() {
    // A view that is already up has its own buttons to go on with.
    if (shown_view_) return;
    ShowView(*start_panel_);
    // Show only what the next attempt will use.
    SetActive("start_panel/Anchor_top_right/set_btn", false);
    // The token field appears just for a token launch that has no token yet.
    SetActive("token", AppFacade::IsToke && AppFacade::GameToke.empty());
}

void StartPanel::setToken() {
    Get<TextInput>("token").SetValue(Device::Current().credentials().Get(AppFacade::kSavedTokenKey));
}

// Clears the record in the same step as hiding the view, so the two cannot disagree.
void StartPanel::CloseUI() { SetActive(std::exchange(shown_view_, nullptr), false); }

void StartPanel::ShowView(Object& view) {
    CloseUI();
    shown_view_ = view;
    view.SetActive(true);
}

void StartPanel::ShowMenu(bool closable) {
    SetActive("acc_panel/Anchor/acc_close_btn", closable);
    ShowView(*acc_panel_);
}

void StartPanel::ShowRegistration() {
    // Each opening brings a newly made-up account, so the form can be sent as it stands.
    OneKeyRegister();
    ShowView(*register_panel_);
}

// Before the description has arrived, a press asks for it again instead of starting.
void StartPanel::OnStartButton() { described_ ? StartGame() : self::InitServer(self::kForAccountScreen); }

void StartPanel::StartGame() {
    // Clears what an earlier attempt left behind before the description is requested again, this
    // time for signing in.
    State::Reset();
    prompts::ShowMask(ScriptText("StartPanel_002"));
    self::InitServer(self::kForSignIn);
}

void StartPanel::InputLogin() { Login(Value(login_panel_, "username"), Value(login_panel_, "password")); }

void StartPanel::Login(const std::string& name, const std::string& password) {
    // The lambda copies the name and password, because the answer comes after this call's
    // arguments are gone.
    Post("login", {{"username", name}, {"password", password}}, ScriptText("StartPanel_003"),
         [=, this](int code) { LoginCallBack(code, name, password); });
}

void StartPanel::LoginCallBack(int code, const std::string& name, const std::string& password) {
    Announce(kLoginAnswers, code);
    // Emptied on a refusal too, so the player types both again. The copies passed in are what gets
    // stored below.
    Clear(*login_panel_);
    if (code != kAccepted) return;
    KeepAccount(name, password);
    InitPanel();
}

void StartPanel::OneKeyRegister() {
    // One password goes into both fields so that they match. Pressing the button again replaces
    // whatever was typed.
    const std::string password = RandomPassword();
    register_panel_->Get<TextInput>("username").SetValue(RandomAccountName());
    register_panel_->Get<TextInput>("password").SetValue(password);
    register_panel_->Get<TextInput>("repassword").SetValue(password);
}

void StartPanel::Register() {
    const std::string name = Value(register_panel_, "username");
    const std::string password = Value(register_panel_, "password");
    // A problem found here is shown and nothing is sent; the form keeps its contents for
    // correction.
    if (const auto problem = RegistrationProblem(name, password, Value(register_panel_, "repassword"))) {
        return prompts::ShowNoticeKey(*problem);
    }
    Post("reg", {{"username", name}, {"password", password}}, ScriptText("StartPanel_016"),
         [=, this](int code) { RegisterCallBack(code, name, password); });
}

void StartPanel::RegisterCallBack(int code, const std::string& name, const std::string& password) {
    Announce(kRegisterAnswers, code);
    if (code != kAccepted) return Clear(*register_panel_);
    // Taken while the form still shows the new account, which is why an accepted registration does
    // not clear it here. The time in the name tells one picture from another.
    LuaHelper::GetToolManager()->save_photo(
        fmt::format("{}-{}", ShareManager::GetShareID(self::guid), TimerManager::now_string()));
    // Works from the arguments and not the form, so it need not wait for the picture.
    KeepAccount(name, password);
    AddTimer("RegisterSuccess", &StartPanel::RegisterSuccess, kPhotoSeconds);
}

void StartPanel::RegisterSuccess() {
    Clear(*register_panel_);
    InitPanel();
}

void StartPanel::ModifyPassword() {
    const std::string name = Value(mod_panel_, "username");
    const std::string old_password = Value(mod_panel_, "oldpassword");
    const std::string new_password = Value(mod_panel_, "newpassword");
    // Checked before anything is sent, and the inputs stay as typed when there is a problem.
    if (const auto problem =
            PasswordChangeProblem(name, old_password, new_password, Value(mod_panel_, "repassword"))) {
        return prompts::ShowNoticeKey(*problem);
    }
    Post("chpwd", {{"username", name}, {"old_password", old_password}, {"new_password", new_password}}, "",
         [this](int /*code*/) { ModifyPasswordCallBack(); });
}

// Whatever the answer: there is no toast, and the kept password stays until the next sign-in on the form.
void StartPanel::ModifyPasswordCallBack() { Clear(*mod_panel_); }

void StartPanel::Post(const std::string& operation, const engine::io::HttpForm& form,
                      const std::string& wait_text, std::function<void(int)> on_code) {
    // Holds its own copy of `on_code`, since the reply arrives after Post has returned.
    const auto on_reply = [on_code](const engine::io::HttpResponse& reply) {
        // Comes down before the code is handed on: an accepted sign-in can lead through InitPanel
        // to StartGame, which raises a mask of its own that has to stay.
        prompts::HideMask();
        // An answer that is not a number reaches no callback, so the form stays as it was.
        if (const auto code = engine::TryParseNumber<int>(reply.body)) return on_code(*code);
        Log::Error("e:the account service's answer is not a number");
    };
    // The operation is appended as it is, so `login_url` has to end with whatever belongs before
    // it.
    self::send_http(self::login_url + operation, form, {this, on_reply}, wait_text);
}

}  // namespace game
