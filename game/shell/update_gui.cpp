/*
 * Runs the update screen from the first version request to the hand-over to start-up. Starting the
 * component looks up its widgets and begins a check, which fetches two JSON documents and compares
 * versions, then either finishes through ResoureInit or puts up buttons. A button's object name
 * carries its action, so click only compares strings. The long work runs in routines wrapped by
 * OrOfferRetry, which turns an exception into a message with a retry button. The per-frame update
 * enforces the check's time limit and moves the walker along with the bar.
 */
#include "game/shell/update_gui.h"

#include <filesystem>

#include "engine/core/data.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/io/device.h"
#include "engine/io/files.h"
#include "engine/ui/panel.h"
#include "game/data/tables/text_tables.h"
#include "game/shell/app_facade.h"
#include "game/shell/archive.h"
#include "game/shell/conversions.h"
#include "game/shell/gui_root.h"
#include "game/shell/platform.h"
#include "game/shell/platform_config.h"
#include "game/shell/server_clock.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/time_util.h"
#include "game/shell/tool_manager.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Time;
using Settings = platform_config_common;

#ifdef __ANDROID__
// Decides what the "yes" button of the update offer does: download the package here, or open the
// store's web page.
constexpr bool kInstallsPackages = true;
#else
constexpr bool kInstallsPackages = false;
#endif

// Seconds of frame time counted from StartCheck, so both requests share it.
constexpr float kCheckTimeout = 20;
constexpr float kFinishPause = 0.1f;
/// From the screen's edges to the ends of the walker's way.
constexpr int kWalkerMargin = 100;

// SetButton writes these names onto the buttons and click compares against them.
constexpr const char* kRetry = "CheckExtractResource";
constexpr const char* kDownload = "DownLoad";
constexpr const char* kWebPage = "WebPage";
constexpr const char* kQuit = "Quit";

constexpr const char* kArchiveFile = "res.zip";
constexpr const char* kVersionFile = "ver.txt";
constexpr const char* kPackageFile = "glimmock.apk";

// The result refers into the request's response, so the request has to stay alive while the body
// is read.
const std::string& BodyOf(const engine::io::HttpRequest& request, const std::string& url) {
    if (!request.response().ok()) throw std::runtime_error("url error:" + url);
    return request.response().body;
}

// The address is taken by value so that the routine keeps its own copy across frames. The document
// is a reference and must outlive the routine; CheckVersion awaits it with locals of its own.
Routine FetchJson(std::string url, engine::Data& document) {
    engine::io::HttpRequest request =
        engine::io::Device::Current().http().Get(url, ToolManager::kLargestText);
    while (!request.Poll()) co_await engine::NextFrame();
    document = engine::Data::Parse(BodyOf(request, url), url);
}

/// Only a web address: any other scheme would let the server start a program on this machine.
std::optional<std::string> StoreUrl(const engine::Data& stores) {
    // The comparison below is case-sensitive, and a platform whose text has neither prefix counts
    // as having no store.
    const std::string url = stores[Settings::m_platform].Or(std::string());
    return url.starts_with("https://") || url.starts_with("http://") ? std::optional(url) : std::nullopt;
}

void CopyToDataFolder(const std::string& name) {
    engine::io::WriteFile(Util::DataPath() + name, engine::io::ReadFile(Util::AppContentPath() + name));
}

// Caption and name have to change together: the player reads the one, click acts on the other, and
// the same button object serves several states.
void SetButton(Object& button, const std::string& caption, const std::string& name) {
    button.Get<ui::Label>("Label").SetText(caption);
    button.SetName(name);
}

void Quit() { engine::World::Current().RequestQuit(); }

}  // namespace

void UpdateGUI::OnStart() {
    const Vec2 size = object().Get<ui::Panel>().size();
    // A portrait panel gets the design width. Otherwise the width follows from the design height,
    // so a panel twice as wide as high gets twice the design height.
    view_width =
        size.x < size.y ? GUIRoot::kDesignWidth : static_cast<int>(size.x * GUIRoot::kDesignHeight / size.y);

    m_progress_panel = object().Child("Anchor_bottom/progress_panel");
    m_pro_label = m_progress_panel->Get<ui::Label>("des");
    m_anim_sprite = m_progress_panel->Child("am_sprite");
    m_pro_slider = m_progress_panel->Get<ui::ProgressBar>("pro_slider");
    m_select_panel = object().Child("select_panel");
    m_select_desc = m_select_panel->Get<ui::Label>("des");
    m_single_panel = m_select_panel->Child("single_panel");
    m_single_btn = m_single_panel->Child("single");
    m_double_panel = m_select_panel->Child("double_panel");
    m_double_yes_btn = m_double_panel->Child("yes");
    m_double_no_btn = m_double_panel->Child("no");
    // One handler serves all three buttons, so a name set later by SetButton changes the action
    // without binding again.
    for (const Ref<Object>& button : {m_single_btn, m_double_yes_btn, m_double_no_btn}) {
        ui::Listener::Of(*button).on_click = {this, &UpdateGUI::click};
    }
    StartCheck();
}

void UpdateGUI::OnUpdate() {
    // Time is added only while a check runs. Running out ends in the Warn state, which clears
    // is_checking, so the failure is reported once per check.
    if (is_checking && (check_time += Time::delta()) >= kCheckTimeout) CheckVersionFail();
    if (is_pro_show) m_pro_slider->SetValue(m_pro_slider->value() + Time::delta());
    PlaceWalker();
}

void UpdateGUI::PlaceWalker() {
    // With a view_width of 1000 the way is 800 and left is -400, so bar values from 0 to 1 move
    // the walker from -400 to 400.
    const float way = static_cast<float>(view_width - 2 * kWalkerMargin);
    const int left = kWalkerMargin - view_width / 2;  // on a whole unit
    const float x = static_cast<float>(left) + way * m_pro_slider->value();
    m_anim_sprite->SetLocalPosition({x, m_anim_sprite->local_position().y, 0});
}

// The number of texts must match the state, since at() throws when one is missing. The two inner
// panels are switched first because the outer panel's state is read back from them.
void UpdateGUI::ChageState(update_state state, const std::vector<std::string>& texts) {
    m_single_panel->SetActive(state == update_state::Warn);
    m_double_panel->SetActive(state == update_state::Select);
    m_select_panel->SetActive(m_single_panel->active() || m_double_panel->active());
    switch (state) {
        case update_state::Progress:
            // Stops the self-filling bar, because downloading and unpacking set its value
            // themselves. StartCheck therefore has to turn it on after this call.
            is_pro_show = false;
            m_pro_label->SetText(texts.at(0));
            m_pro_slider->SetValue(0);
            PlaceWalker();
            m_progress_panel->SetActive(true);
            break;
        case update_state::Warn:
            // A check that failed by exception is still being timed here; without this the timeout
            // would fire later on top of the message.
            is_checking = false;
            m_select_desc->SetText(texts.at(0));
            SetButton(*m_single_btn, texts.at(1), texts.at(2));
            break;
        case update_state::Select:
            m_select_desc->SetText(texts.at(0));
            SetButton(*m_double_yes_btn, texts.at(1), texts.at(2));
            SetButton(*m_double_no_btn, texts.at(3), texts.at(4));
            break;
    }
}

void UpdateGUI::click(Object& button) {
    // A copy: what the click starts may rebuild the view and its buttons.
    const std::string name = button.name();  // NOLINT(performance-unnecessary-copy-initialization)
    // Unpacking sets retry_unpacks_ again, so the next test cannot pass in the same click.
    if (name == kRetry && retry_unpacks_) StartRoutine(OnExtractResource());
    if (name == kRetry && !retry_unpacks_) StartCheck();
    if (name == kDownload) StartRoutine(OrOfferRetry(DownloadPackage(), "UpdateGUI_017"));
    // OfferUpdate gives out this name and kDownload only when store_url_ holds an address, which
    // is what value() relies on.
    if (name == kWebPage) DesktopHooks::open_url(store_url_.value());
    if (name == kQuit) object().Destroy();
    if (name == kWebPage || name == kQuit) Quit();
}

void UpdateGUI::StartCheck() {
    retry_unpacks_ = false;
    ChageState(update_state::Progress, {ScriptText("UpdateGUI_002")});
    is_pro_show = true;
    is_checking = true;
    check_time = 0;
    // In debug mode no request is made and start-up goes on at once.
    if (Settings::m_debug) return ResoureInit();
    check_ = StartRoutine(OrOfferRetry(CheckVersion(), kCheckFailedKey));
}

Routine UpdateGUI::CheckVersion() {
    // The time stamp changes the address from check to check, so a cache that goes by the full
    // address does not answer with an older reply.
    const std::string query = "?v=" + ServerClock::device_now().stamp();
    const std::string info_url = Settings::m_common_url + "info.json" + query;
    const std::string version_url = Settings::m_common_url + "version/ver1.0.json" + query;
    engine::Data game_url;
    engine::Data ver_inf;
    // The requests run one after the other, and a failure in either skips everything below.
    co_await FetchJson(info_url, game_url);
    co_await FetchJson(version_url, ver_inf);
    // The time limit covers the requests only. The Select state does not clear this flag, so an
    // offer left open would otherwise be replaced by the failure message.
    is_checking = false;

    if (!ver_inf["ver_store"].IsObject()) ver_inf.Fail("\"ver_store\" is missing");
    store_url_ = StoreUrl(ver_inf["ver_store"]);
    const int least = ToolManager::CountVerInf(ver_inf["ver_min"].As<std::string>());
    // A version equal to the minimum passes.
    if (ToolManager::CountVerInf(Settings::version) >= least) {
        ResoureInit();
    } else {
        OfferUpdate();
    }
}

// The routine is stopped first, or a late reply could still finish the screen or show an offer
// over the retry message.
void UpdateGUI::CheckVersionFail() {
    StopRoutine(check_);
    OfferRetry(kCheckFailedKey);
}

void UpdateGUI::OfferUpdate() {
    const std::string message = ScriptText("UpdateGUI_005");
    // Without a store address there is nowhere to send the player, so quitting is the only choice.
    if (!store_url_) return ChageState(update_state::Warn, {message, ScriptText("UpdateGUI_008"), kQuit});
    ChageState(update_state::Select,
               {message, ScriptText(kInstallsPackages ? "UpdateGUI_006" : "UpdateGUI_009"),
                kInstallsPackages ? kDownload : kWebPage, ScriptText("UpdateGUI_007"), kQuit});
}

Routine UpdateGUI::DownloadPackage() {
    const std::vector<std::string> texts = {ScriptText("UpdateGUI_019")};
    ChageState(update_state::Progress, texts);
    const std::string url = store_url_.value();
    // Only the client's own bound: no record gives the package's size, and a whole game's installer may
    // legitimately run to hundreds of megabytes.
    engine::io::HttpRequest request = engine::io::Device::Current().http().Get(url);
    for (float shown = 0; !request.Poll(); shown += Time::delta()) {
        if (shown > request.progress()) {
            shown = request.progress();
            m_pro_slider->SetValue(shown);
            // The cast drops the fraction: a progress of 0.256 reads 25.
            m_pro_label->SetText(
                TimeUtil::gsub(ScriptText("UpdateGUI_001"), "{0}", static_cast<int>(shown * 100)));
        }
        co_await engine::NextFrame();
    }
    const std::string path = Util::DataPath() + kPackageFile;
    // BodyOf throws on a failed response, so neither the write nor the installation happens and
    // the wrapper offers a retry.
    engine::io::WriteFile(path, BodyOf(request, url));
    platform::_instance().game_install(path);
    Quit();
}

// This is no coroutine itself: the flag is already set when the caller receives the routine, so
// any failure inside it leads back to unpacking.
Routine UpdateGUI::OnExtractResource() {
    retry_unpacks_ = true;
    return OrOfferRetry(Unpack(), kCheckFailedKey);
}

Routine UpdateGUI::Unpack() {
    const std::vector<std::string> texts = {ScriptText("UpdateGUI_010") + ":>"};
    ChageState(update_state::Progress, texts);
    CopyToDataFolder(kArchiveFile);
    // Errors that come through the await reach the wrapper made in OnExtractResource, while
    // ShowFinish starts its step under a wrapper of its own.
    Routine unpacking = utils::DecompressDir(Util::DataPath() + kArchiveFile, Util::DataPath(),
                                             std::bind_front(&UpdateGUI::ShowDePressPro, this),
                                             std::bind_front(&UpdateGUI::ShowFinish, this));
    co_await unpacking;
}

void UpdateGUI::ShowDePressPro(const std::string& name, float progress) {
    m_pro_label->SetText(ScriptText("UpdateGUI_010") + ":>" + name);
    m_pro_slider->SetValue(progress);
}

Routine UpdateGUI::DePressFinish() {
    // Removing a file that is not there is no error; any other failure throws before the version
    // file is copied.
    std::filesystem::remove(Util::DataPath() + kArchiveFile);
    CopyToDataFolder(kVersionFile);
    co_await engine::EndOfFrame();
    m_pro_label->SetText(ScriptText("UpdateGUI_011"));
    co_await engine::Seconds(kFinishPause);
    ResoureInit();
}

// Catches only what derives from std::exception. The key is a view kept across frames, so it must
// refer to text that outlives the routine, as literals and kCheckFailedKey do.
Routine UpdateGUI::OrOfferRetry(Routine task, std::string_view message_key) {
    try {
        co_await task;
    } catch (const std::exception& error) {
        engine::Log::Error("{}", error.what());
        OfferRetry(message_key);
    }
}

void UpdateGUI::OfferRetry(std::string_view message_key) {
    ChageState(update_state::Warn, {ScriptText(message_key), ScriptText("UpdateGUI_004"), kRetry});
}

void UpdateGUI::ResoureInit() {
    m_progress_panel->SetActive(false);
    // Without an application facade the screen just closes and nothing further is started.
    if (AppFacade::_instance) StartupHooks::update_complete();
    object().Destroy();
}

// Removes the whole tree. A missing folder is no error, but other failures throw.
void UpdateGUI::DeleteDirectory(const std::string& folder) { std::filesystem::remove_all(folder); }

}  // namespace game
