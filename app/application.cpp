#include "app/application.h"

#include <cstdlib>
#include <stdexcept>

#include "app/sub_game_launch.h"
#include "app/wire.h"
#include "engine/core/application_events.h"
#include "engine/core/launch_resets.h"
#include "engine/core/parse_number.h"
#include "engine/core/screen.h"
#include "engine/core/templates.h"
#include "engine/desktop/browser.h"
#include "engine/desktop/image_codec.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/data/tables/text_tables.h"
#include "game/flow/state.h"
#include "game/net/network_manager.h"
#include "game/shell/app_facade.h"
#include "game/shell/shell_hooks.h"
#include "host/avatar/bridge/web_gl_avatar.h"
#include "host/avatar/demo/avatar_example.h"
#include "host/boot/startup.h"
#include "host/core/app_config.h"
#include "host/core/language_setting.h"

namespace app {
namespace {

using game::AppFacade;
using game::DesktopHooks;
using LaunchSettings = game::platform_config_common;

constexpr float kSecondsBetweenSaves = 2;

engine::io::DeviceOptions DeviceOptionsOf(const Options& options) {
    return {.data_dir = options.data_dir.empty() ? engine::io::DefaultDataDir("glimmock") : options.data_dir,
            .use_keyring = options.use_keyring};
}

std::unique_ptr<localserver::Server> StartServer(localserver::Settings settings,
                                                 const std::string& data_dir) {
    if (settings.data_dir.empty()) settings.data_dir = data_dir + "server";
    return std::make_unique<localserver::Server>(std::move(settings));
}

/// The launcher asks the server in use for its version and packages.
void PointLauncherAt(const std::string& url) {
    const auto config = Tavrin::AppConfig::instance();
    if (!config) throw std::runtime_error("the launcher's configuration is missing or malformed");
    config->addressOptions.addressDatas = {{.isOn = true, .name = "webapi", .address = url}};
    config->hotfixOptions.AssetsUrl = {{.isOn = true, .name = "local", .address = url + "assets"}};
}

/// So that a crash costs few changes. After a failure, which is logged, the next attempt is on the way out.
engine::Routine KeepSaving(engine::io::Settings& settings) {
    do {
        co_await engine::RealSeconds(kSecondsBetweenSaves);
    } while (settings.Save());
}

/// A lone scene speaks the launcher's texts: Chinese for a language below English.
void SpeakLauncherTexts(int language) {
    Tavrin::Client::Language::Options(language >= game::TextTables::kEnglish ? "language_en" : "language_cn");
}

/// Every page bridge of the scene hears the page from now on.
void ConnectPage(engine::World& world, const std::string& page) {
    for (const engine::Ref<Tavrin::Bridge::WebGLAvatar> bridge :
         world.FindComponents<Tavrin::Bridge::WebGLAvatar>()) {
        const auto on_line = [bridge](const std::string& line) {
            if (bridge) bridge->Receive(line);
        };
        bridge->Listen(page == kPageOnStandardInput ? Tavrin::Bridge::PageChannel::Console(on_line)
                                                    : Tavrin::Bridge::PageChannel::Loopback(
                                                          engine::ParseNumber<std::uint16_t>(page), on_line));
    }
}

}  // namespace

Application::Application(const Options& options)
    : device_(DeviceOptionsOf(options)), log_(device_.data_dir()) {
    Wire();
    engine::Screen::Resize(options.width, options.height);
    if (options.display != Display::kNone) OpenDisplay(options);
    if (options.server_url.empty()) {
        localserver::Settings settings = options.local_server;
        settings.language =
            options.language;  // The embedded server writes to its one player in his language.
        server_ = StartServer(std::move(settings), device_.data_dir());
    }
    world_.routines().Start(engine::kForever, KeepSaving(device_.settings()));
    Launch(options);
}

Application::~Application() {
    engine::ApplicationEvents::on_quit.Emit();
    world_.RequestQuit();
    DesktopHooks::open_url = nullptr;
    DesktopHooks::capture_jpeg = nullptr;
    Tavrin::Startup::open_url = nullptr;
}

void Application::OpenDisplay(const Options& options) {
    platform_ = std::make_unique<engine::desktop::Platform>(engine::desktop::WindowOptions{
        .title = std::string(LaunchSettings::AppName),
        .width = options.width,
        .height = options.height,
        .fullscreen = options.fullscreen,
        .off_screen = options.display == Display::kOffScreen,
    });
    DesktopHooks::capture_jpeg = [this] { return engine::desktop::EncodeJpeg(platform_->Capture()); };
    if (options.display == Display::kWindow) {
        DesktopHooks::open_url = &engine::desktop::OpenUrl;
        Tavrin::Startup::open_url = &engine::desktop::OpenUrl;
    }
}

void Application::Launch(const Options& options) {
    // One process may start the game more than once, and each start finds what the first found.
    engine::LaunchResets::RunAll();
    const std::string url = server_ ? server_->url() : options.server_url;
    LaunchSettings::default_url = url;
    LaunchSettings::development_url = url;
    // Another server's setting is not known here, and the battles' own length is never too short for it.
    game::Battle::offline_frames = server_ ? options.local_server.battle.frames : game::rules::kBattleFrames;
    Tavrin::Avatar::Demo::AvatarExample::service_address = url;
    if (!options.scene.empty()) {
        // A load that fails is only logged, and would leave an empty window.
        engine::Templates::Require("scenes/" + options.scene);
        SpeakLauncherTexts(options.language);
        world_.LoadScene(options.scene);
        if (!options.page.empty()) world_.Post([this, page = options.page] { ConnectPage(world_, page); });
        return;
    }
    const std::string token =
        options.token ? *options.token : device_.credentials().Get(AppFacade::kSavedTokenKey);
    if (options.launcher) {
        // The launcher speaks the player's language too: its own texts, and its offer of a new version,
        // which the device's language setting chooses.
        SpeakLauncherTexts(options.language);
        device_.settings().SetInt(Tavrin::Startup::kLanguageKey, options.language);
        PendingSubGame() = {token, url, options.language, options.account};
        PointLauncherAt(url);
        engine::Templates::Require("scenes/launcher");
        world_.LoadScene("launcher");
        return;
    }
    AppFacade::LaunchGame({token, url, options.language});
    if (options.account) AppFacade::IsToke = AppFacade::IsAuto = false;
}

int Application::Run() {
    while (running()) platform().RunFrame();
    if (!StartupFailed()) return EXIT_SUCCESS;
    engine::Log::Error("Glimmock could not start. Its log is {}", log_.path());
    return EXIT_FAILURE;
}

void Application::Step(float seconds, bool draw) {
    if (platform_) platform_->PumpInput();
    world_.Tick(seconds, [&] {
        if (draw) platform().Draw();
    });
}

bool Application::StartupFailed() {
    // The root takes these two in one go, first and last.
    const engine::Ref<AppFacade> root = AppFacade::_instance;
    return root && root->PanelManager() && !root->GameManager();
}

engine::desktop::Platform& Application::platform() {
    if (!platform_) throw std::logic_error("the program runs without a display");
    return *platform_;
}

localserver::Server& Application::server() {
    if (!server_) throw std::logic_error("the game plays on another server");
    return *server_;
}

}  // namespace app
