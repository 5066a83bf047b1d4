/*
 * Runs the launcher's path from splash to game as a chain of steps in which callbacks start the
 * next one. Joint sends the version request, the reply leads to the resource check, and its
 * outcome leads to a download or straight to the preload, after which the logic's "Main" is
 * invoked. The callbacks hold the component through engine::Ref and do nothing once it is gone.
 * updateList carries the check's result across the player's prompt to the download. Failures of
 * the version request, the resource check and the logic load end the chain in a message box that
 * quits.
 */
#include "host/boot/startup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/input.h"
#include "engine/core/screen.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/io/device.h"
#include "host/boot/application_info.h"
#include "host/boot/client_resource.h"
#include "host/boot/loading_window.h"
#include "host/core/app_config.h"
#include "host/core/assembly_extension.h"
#include "host/core/client_console.h"
#include "host/core/client_game.h"
#include "host/core/client_tools.h"
#include "host/core/client_window.h"
#include "host/core/json_extension.h"
#include "host/core/runnable_extension.h"
#include "host/services/ui/client_window_views.h"
#include "host/services/ui/ui_extension.h"
#include "host/services/ui/window_layer.h"
#include "host/services/web/client_web.h"

namespace Tavrin {
namespace {

using Json = nlohmann::json;
using UI::LoadingWindow;
using UI::UIExtension::Activated;
using UI::UIExtension::Deactivated;
using UI::UIExtension::SetText;

constexpr const char* kVersionService = "webapi";
constexpr const char* kVersionPath = "getplatformversion";
constexpr int kAndroidPlatform = 1;

constexpr const char* kVersionFailed = " Version check failed. Please try again!";
constexpr const char* kCheckFailed =
    "Failed to check for resource updates! Please check your network and try again！";
// CheckUpdateCompleted puts the size in place of {0}. The text must keep that mark: without it
// find returns npos and replace throws std::out_of_range.
constexpr const char* kUpdatePrompt = "Detected {0}M resource updates. Do you want to update now?";
constexpr const char* kGameFailed = "Loading Game Fail";
constexpr const char* kAppUpdateChinese = "游戏有更新，请前往官网下载新的安装包";
constexpr const char* kAppUpdateEnglish =
    "There is an update to the game, please go to the official website to download the new installation "
    "package";

void Quit() { engine::World::Current().RequestQuit(); }

/// A message box whose confirm button is "Entry" and that has no cancel button; its close button runs
/// `cancel` when there is one.
void Box(const std::string& text, Client::Window::Callback confirm, Client::Window::Callback cancel = {}) {
    Client::Window::MsgBox(text, std::move(confirm), std::move(cancel), false, Client::Window::kEntryLabel,
                           Client::Window::kCancelLabel);
}

std::shared_ptr<LoadingWindow> Loading() { return Client::Window::GetOrOpen<LoadingWindow>(); }

/// The size as a plain decimal number, the shortest that reads back as the same float: "4.76", "12", "0.5".
std::string PlainNumber(float value) {
    std::array<char, 64> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return {text.data(), written.ptr};
}

}  // namespace

void RegisterBootComponents() {
    engine::Templates::Register<Startup>();
    engine::Templates::Register<SplashVideo>();
}

void Startup::OnStart() {
    // Later steps are skipped once this component is gone, so it has to outlive a change of scene.
    object().KeepAcrossScenes();
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
    // Every step reports through the standard windows; a layer installed before (a test's) stays.
    if (!Client::Window::Installed()) UI::InstallWindowLayer();
    // The resource section comes up with the launcher, so that the core's loads find it.
    Resource::ResourceManager::instance();
    Client::Game::Initialized();
    if (!player) {
        const auto splashes = engine::World::Current().FindComponents<SplashVideo>();
        if (!splashes.empty()) player = splashes.front();
    }
    if (!player) return Joint();
    player->endReached.Add({this, &Startup::OnEndReached});
}

void Startup::OnUpdate() {
    if (!player) return;
    const engine::Input& input = engine::Input::Current();
    const bool touched = std::ranges::any_of(
        input.pointers(), [](const engine::PointerEvent& pointer) { return pointer.pointer >= 0; });
    if (input.WasPointerPressed(engine::kLeftMouseButton) || touched) Joint();
}

void Startup::Joint() {
    // The end of the splash, a tap and a start without a splash all lead here; the flag lets only
    // the first send a request.
    if (isJoint) return;
    if (player) {
        player->Stop();
        player->object().DestroyNow();
        // With the reference cleared, OnUpdate returns at once and later taps do nothing here.
        player = nullptr;
    }
    isJoint = true;
    const engine::Ref<Startup> self = this;
    try {
        Client::Web::POST(AppConfig::GetServiceAddress(kVersionService) + kVersionPath,
                          Json{{"platform", "0"}}, [self](std::shared_ptr<Web::TextTask> reply) {
                              if (self) self->OnVersionReply(reply);
                          });
    } catch (const std::exception& error) {
        Client::Console::WriteError(std::string(error.what()));
        Box(kVersionFailed, Quit, Quit);
    }
}

// Tells three outcomes apart: nothing for a reply that is malformed or not successful, an empty
// record for a list without this platform, and otherwise the platform's own record. OnVersionReply
// treats the first as a failure and the second as up to date.
std::optional<PlatformVersion> ReadPlatformVersion(const std::string& text) {
    // With exceptions off, bad text parses to a discarded value, which is no object and so fails
    // the check below.
    const engine::Json reply = engine::Json::parse(text, nullptr, false);
    try {
        if (!reply.is_object() || !StringExtension::EnsureResponseStatusCode(reply)) return std::nullopt;
    } catch (const std::exception& error) {
        // A "code" that is no number.
        Client::Console::WriteError(std::string(error.what()));
        return std::nullopt;
    }
    engine::Json platforms = reply.value("message", engine::Json());
    // The list may come as an array or as a string that holds one, such as
    // "[{\"platformid\":1,\"versions\":\"1.2\"}]". The second parse turns that string into the
    // array the loop needs, and bad text fails the array test.
    if (platforms.is_string()) platforms = engine::Json::parse(platforms.get<std::string>(), nullptr, false);
    if (!platforms.is_array()) return std::nullopt;

    PlatformVersion found;
    for (const engine::Json& platform : platforms) {
        if (!platform.is_object()) continue;
        // An id that is no whole number names no platform.
        const auto id = platform.find("platformid");
        if (id == platform.end() || !id->is_number_integer() || id->get<std::int64_t>() != kAndroidPlatform)
            continue;
        if (const auto versions = platform.find("versions");
            versions != platform.end() && versions->is_string())
            found.versions = versions->get<std::string>();
        if (const auto address = platform.find("Downloadaddress");
            address != platform.end() && address->is_string())
            found.download = address->get<std::string>();
        // The first record with the id decides; later duplicates are not read.
        break;
    }
    return found;
}

void Startup::OnVersionReply(const std::shared_ptr<Web::TextTask>& task) {
    const auto failed = [] { Box(kVersionFailed, Quit, Quit); };
    if (!task || !task->EnsureExecutedSuccessful()) return failed();
    const std::optional<PlatformVersion> current = ReadPlatformVersion(task->result());
    if (!current) return failed();
    downloadAddress = current->download;
    // Compared as text, with no notion of newer or older: against an installed "1.2", a reply of
    // "1.2.0" or "1.1" brings up the update prompt.
    if (current->versions.empty() || current->versions == Application::version) return CheckResource();

    // Unsigned, so that a negative setting counts as large.
    const auto language = static_cast<unsigned>(
        engine::io::Device::Current().settings().GetInt(kLanguageKey, kDefaultLanguage));
    // A stored 0 or 1 gives Chinese, the default 2 English, and -1 wraps to 4294967295, hence
    // English.
    const bool chinese = language <= 1;
    const std::string address = downloadAddress;
    Client::Window::MsgBox(
        chinese ? kAppUpdateChinese : kAppUpdateEnglish,
        [address] {
            // Without an address or an installed opener the button just quits, so both ways out of
            // this box close the launcher and an outdated installation goes no further.
            if (!address.empty() && open_url) open_url(address);
            Quit();
        },
        Quit, false, chinese ? "确定" : "OK", Client::Window::kCancelLabel);
}

void Startup::CheckResource() {
    if (const auto window = Loading()) {
        Deactivated(window.get(), "Slider");
        Activated(window.get(), "text");
        SetText(window.get(), "text", "Check Resource Update...");
    }
    const engine::Ref<Startup> self = this;
    std::shared_ptr<Resource::CheckUpdateRunnable> check;
    // Creating the check may throw; the null task sends that down the same path as a check that
    // ran and failed.
    try {
        check = Client::Resource::CheckUpdateAssetList(AppConfig::instance()->gameOptions.mainPackageName);
    } catch (const std::exception& error) {
        Client::Console::WriteError(std::string(error.what()));
        return CheckUpdateCompleted(nullptr);
    }
    Execute::RunnableExtension::Execute(check, [self](std::shared_ptr<Resource::CheckUpdateRunnable> task) {
        if (self) self->CheckUpdateCompleted(task);
    });
}

void Startup::CheckUpdateCompleted(const std::shared_ptr<Resource::CheckUpdateRunnable>& task) {
    if (!task || !task->EnsureExecutedSuccessful()) return Box(kCheckFailed, Quit, Quit);
    // The check's result leaves with it: keep a copy.
    updateList = task->result();
    if (updateList.empty()) return UpdateAssetCompleted();
    std::string text = kUpdatePrompt;
    text.replace(text.find("{0}"), 3, PlainNumber(task->GetUpdateLength()));
    const engine::Ref<Startup> self = this;
    Box(
        text,
        [self] {
            if (self) self->Update();
        },
        [self] {
            // Closing the box declines the download without quitting: the preload goes on with the
            // list already stored.
            if (self) self->UpdateAssetCompleted();
        });
}

void Startup::Update() {
    const auto window = Loading();
    if (window) {
        Activated(window.get(), "Slider");
        Activated(window.get(), "text");
        SetText(window.get(), "text", "Updating resources...");
    }
    const auto update = Client::Resource::UpdateModuleAssetList(updateList);
    // Held weakly, so that the listener does not keep a closed window alive. A null window gives
    // an expired pointer, and the progress then goes nowhere.
    update->ListenerProgres([weak = std::weak_ptr(window)](float value) {
        if (const auto open = weak.lock()) open->UpdateSliderValue(value);
    });
    const engine::Ref<Startup> self = this;
    Execute::RunnableExtension::Execute(update, [self] {
        if (self) self->UpdateAssetCompleted();
    });
}

// Reached after a download, after a declined one and when there was none to make. PreLoadBundle
// reads the module's stored list, so it has to run after an update has rewritten that list.
void Startup::UpdateAssetCompleted() {
    const auto preload = Client::Resource::PreLoadBundle(AppConfig::instance()->gameOptions.mainPackageName);
    const auto window = Loading();
    if (window) {
        SetText(window.get(), "text", "Loading resources...");
        Activated(window.get(), "Slider");
    }
    preload->progressCallback = [weak = std::weak_ptr(window)](float value) {
        if (const auto open = weak.lock()) open->UpdateSliderValue(value);
    };
    const engine::Ref<Startup> self = this;
    Execute::RunnableExtension::Execute(preload, [self] {
        if (self) self->OnEntryGame();
    });
}

void Startup::OnEntryGame() {
    Client::Console::WriteLine("Open Game");
    const auto& hotfix = AppConfig::instance()->hotfixOptions;
    Client::Tools::StartCoroutine(LoadAssembly(hotfix.dllName, hotfix.aotList));
}

// The parameters are taken by value because the routine outlives the call that starts it: its
// frame keeps its own names while it waits. It is static, so the component need not survive the
// waiting.
engine::Routine Startup::LoadAssembly(std::string assemblyName, std::vector<std::string> aotList) {
    // The logic is compiled in: its packaged asset names the assembly to enter, and supplementary files
    // only need to be there.
    for (const std::string& name : aotList) {
        const auto supplement = Client::Resource::LoadAssetAsync<Resource::TextAsset>(name + ".bytes");
        engine::Routine wait = supplement->Waitting();
        co_await wait;
        // A supplement that failed is passed over and the game still starts; one that completed
        // without an asset is logged with ret:1.
        if (!supplement->EnsureExecutedSuccessful()) continue;
        Client::Console::WriteLine("LoadMetadataForAOTAssembly:" + name +
                                   ". mode:SuperSet ret:" + (supplement->result() ? "0" : "1"));
    }
    const auto logic = Client::Resource::LoadAssetAsync<Resource::TextAsset>(assemblyName);
    engine::Routine wait = logic->Waitting();
    co_await wait;
    // A failed load and one that completed without a text asset both become null here, and share
    // one error.
    const auto asset = logic->EnsureExecutedSuccessful() ? logic->result() : nullptr;
    const Assembly* assembly = nullptr;
    try {
        if (!asset) throw std::runtime_error("the logic asset " + assemblyName + " could not be loaded");
        // Unparsable text yields a discarded value and so an empty module name, while an
        // "assembly" that is no string makes value throw; the handler below catches that too.
        const Json named = Json::parse(asset->text(), nullptr, false);
        const std::string module = named.is_object() ? named.value("assembly", "") : "";
        assembly = AssemblyExtension::GetAssembly(module);
        if (!assembly)
            throw std::runtime_error("the logic asset " + assemblyName + " names no compiled-in logic");
        // Looked up before the call, so that a missing entry is reported as a fault of the package
        // rather than as an exception of the game.
        if (std::ranges::none_of(assembly->types,
                                 [](const TypeInfo& type) { return type.methods.contains("Main"); }))
            throw std::runtime_error("the logic " + module + " has no entry \"Main\"");
    } catch (const std::exception&) {
        // A package without the logic it names: the player is told, and the launcher closes.
        Client::Console::WriteError(std::current_exception());
        Box(kGameFailed, Quit, Quit);
        co_return;
    }
    // What the game's entry throws is a fault of the game, counted as the frame loop counts its own; the
    // player is told all the same.
    Client::Console::Guarded([&] { AssemblyExtension::InvokeMethod(assembly, "Main", Objects{}); },
                             [](const std::exception_ptr&) { Box(kGameFailed, Quit, Quit); });
}

}  // namespace Tavrin
