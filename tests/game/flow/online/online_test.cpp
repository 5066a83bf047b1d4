/*
 * Runs the game frame by frame against a local server and gives the tests a few steps to drive it.
 * The constructor wires the hooks to the managers and to flags of the fixture, registers blank
 * panels and starts the server. Launch then goes as far as the account screen, and PressStart runs
 * one sign-in attempt from there. Progress shows in State, in the panels that GUIRoot holds and in
 * those flags; waiting means stepping frames until one of them changes.
 */
#include "tests/game/flow/online/online_test.h"

#include "game/data/self.h"
#include "game/data/store_hooks.h"
#include "game/data/tables/config.h"
#include "game/flow/game_manager.h"
#include "game/flow/login_panel.h"
#include "game/flow/server_hooks.h"
#include "game/net/message_manager.h"
#include "game/net/network_manager.h"
#include "game/net/prompts.h"
#include "game/net/proto/error.pb.h"
#include "game/shell/app_facade.h"
#include "game/shell/b_event_listener.h"
#include "game/shell/components.h"
#include "game/shell/gui_root.h"
#include "game/shell/shell_hooks.h"
#include "tests/engine/io/wait_for.h"
#include "tests/support/free_port.h"

namespace game {
namespace {

struct BlankPanel : BEventListener {
    void OnParam(const Params& param) override { arguments = param; }
    Params arguments;
};

}  // namespace

OnlineTest::OnlineTest() {
    HookBase::StandInForTheLayersAbove();
    RegisterShellComponents();
    StartupHooks::init_player_store = &self::InitData;
    StartupHooks::take_network_manager = &NetworkManager::Instance;
    StartupHooks::take_message_manager = &MessageManager::Instance;
    StartupHooks::take_game_manager = &GameManager::Instance;
    WebHooks::init_panel = [this] { described_ = true; };
    WebHooks::sign_in = [] { LoginPanel::Instance().Init(); };
    WebHooks::return_to_account_screen = &ReturnToAccountScreen;
    WebHooks::sign_out = &State::Reset;
    AccountScreenHooks::show_start_view = [this] { start_view_shown_ = true; };

    // Writes a minimal prefab and registers a BlankPanel under the same name, so that the two
    // cannot drift apart.
    for (const std::string name :
         {"IconPanel", "AvaIconPanel", "NoticePanel", "StartPanel", "MaskPanel", "SelectPanel",
          "MessagePanel", "LoadPanel", "AchieveAnimation", "GainPanel", "RoleGetPanel", "ShopPanel"}) {
        assets_.Write("ui/Prefab/" + name + ".json", R"({"Panel": {}})");
        GUIRoot::Register<BlankPanel>(name);
    }
    for (const std::string name : {"vb_start", "vb_fight001"})
        assets_.Write("scenes/" + name + ".json", "{}");
    // Several tests take the server down and start it again on the same ports, which must stay free
    // meanwhile.
    server_.emplace(localserver::Settings{.data_dir = folder_.path() + "/server",
                                          .http_port = test::FreePort(),
                                          .game_port = test::FreePort(),
                                          .battle_port = test::FreePort(),
                                          .tutorial = false});
}

OnlineTest::~OnlineTest() {
    if (AppFacade::_instance) Leave();
    if (HasFailure()) std::fputs(log_.text().c_str(), stderr);
}

void OnlineTest::Launch(const std::string& token) {
    AppFacade::LaunchGame({token, server_->url()});
    RunUntil([] { return IsShown("StartPanel"); });
    Config::t_preload.clear();  // The battle's effects belong to layers that are not here.
    // Cleared after the start panel is up and before the request, so that an earlier init_panel
    // call cannot end the wait below.
    described_ = false;
    self::InitServer(self::kForAccountScreen);
    RunUntil([this] { return described_; });
}

void OnlineTest::PressStart() {
    State::Reset();
    // The mask goes up before the request because its absence ends the wait. It lifts after a
    // refused attempt too, so callers check State::cur_state to learn how the attempt ended.
    prompts::ShowMask("");
    self::InitServer(self::kForSignIn);
    RunUntil([] { return !IsShown("MaskPanel"); });
}

void OnlineTest::SignIn() {
    Launch();
    PressStart();
    ASSERT_EQ(State::cur_state, GameState::ss_hall);
    Step(3, 0);
    for (const char* panel : {"LoadPanel", "MessagePanel"}) GUIRoot::HideGUI(panel, true);
}

void OnlineTest::Leave() {
    State::Reset();
    AppFacade::LeaveGame();
    Step();
}

void OnlineTest::RunUntil(const std::function<bool()>& condition) {
    // The comma operator steps a frame before the condition is checked, so the game keeps moving
    // while the test waits. Even 10,000 such frames add up to just 0.1 s of game time.
    test::WaitFor([&] { return Step(1, 1e-5f), condition(); });
}

void OnlineTest::Receive(opclient_t opcode, const google::protobuf::Message& message) {
    // Skips the socket and queues the encoded body directly. The two frames that follow take no
    // game time, so the delivery moves no timer.
    MessageManager::Instance().AddNetMessage({.opcode = opcode, .buffer = Encode(message)});
    Step(2, 0);
}

void OnlineTest::ReceiveError(opclient_t code, const std::string& text) {
    protocol::game::smsg_error error;
    error.set_code(static_cast<int>(code));
    error.set_text(text);
    Receive(opclient_t::SMSG_ERROR, error);
}

bool OnlineTest::IsShown(const std::string& panel) { return GUIRoot::HasGUI(panel); }

const Params& OnlineTest::ArgumentsOf(const std::string& panel) {
    // The panel is used without a check, so it must be up. The reference points into it; copy what
    // has to outlive the panel.
    return GUIRoot::GetPanel(panel)->Get<BlankPanel>().arguments;
}

testing::AssertionResult OnlineTest::Shows(const std::string& panel, const std::string& key) {
    if (!IsShown(panel)) return testing::AssertionFailure() << panel << " is not up";
    const std::string text = ArgumentsOf(panel).Text(0);
    if (text == Config::get_t_script_str(key)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << panel << " says \"" << text << "\"";
}

void OnlineTest::PressDialogButton() {
    // A copy, because running the action may close or replace the panel that holds it.
    const Action action = ArgumentsOf("SelectPanel").Or<Action>(2);
    action();
    GUIRoot::HideGUI("SelectPanel", true);  // Afterwards, as the real dialog does.
}

}  // namespace game
