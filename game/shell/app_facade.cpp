/*
 * Takes the game from launch arguments to a running root object and back out. LaunchGame stores
 * the sign-in data and settings in statics before it asks for the main scene, because the root
 * does not exist yet. Once the root is there, OnCreate publishes it and finds its children, and
 * OnStart builds the managers and bridges on top of them. LeaveGame tears all this down.
 */
#include "game/shell/app_facade.h"

#include "engine/core/data.h"
#include "engine/core/launch_resets.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/io/device.h"
#include "game/shell/lua_manager.h"
#include "game/shell/map_manager.h"
#include "game/shell/panel_manager.h"
#include "game/shell/platform_config.h"
#include "game/shell/platform_receivers.h"
#include "game/shell/resource_manager.h"
#include "game/shell/share_manager.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/sound_manager.h"
#include "game/shell/timer_manager.h"
#include "game/shell/tool_manager.h"
#include "game/shell/tween_manager.h"

namespace game {

namespace {

// The value is not read; the initialiser runs for its effect, which is to register these statics.
[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep(
    "AppFacade", AppFacade::_instance, AppFacade::IsToke, AppFacade::GameToke, AppFacade::IsAuto);

}  // namespace

void AppFacade::LaunchGame(const Params& param) {
    using Settings = platform_config_common;
    InitGameData();
    IsAuto = true;
    IsToke = true;
    // The saved token is used only when there are no arguments at all.
    GameToke = param.empty() ? engine::io::Device::Current().credentials().Get(kSavedTokenKey)
                             : param.Or<std::string>(0);
    // Sizes are checked one by one, so {token, address} has size 2: the address comes from index 1
    // and the language falls back to its default.
    Settings::m_common_url = param.size() > 1 ? param.Or<std::string>(1) : Settings::default_url;
    Settings::languageType = param.size() > 2 ? param.Get<int32_t>(2) : Settings::kDefaultLanguage;
    engine::World::Current().LoadScene("main");
}

void AppFacade::InitGameData() {
    StartupHooks::init_hall_scene();
    StartupHooks::init_player_store();
}

void AppFacade::LeaveGame() {
    // There may be no root yet if the main scene has not loaded. The unload hook comes last, when
    // the root and the managers are gone.
    if (_instance) _instance->object().DestroyNow();
    SingletonRoot().DestroyNow();
    StartupHooks::unload_sub_game();
}

void AppFacade::restart() {
    engine::World::Current().LoadScene("gamestart");
    // The root is kept across scenes, so loading another one would not remove it.
    object().Destroy();
}

void AppFacade::Load(const engine::Data& data) { data.Read("test", test); }

void AppFacade::OnCreate() {
    _instance = this;
    // OnStart dereferences both children, so they are looked up here.
    tool_root = object().Child("Tool");
    battle_root = object().Child("Battle");
    object().KeepAcrossScenes();
}

void AppFacade::OnStart() {
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
    engine::Time::SetTargetFrameRate(platform_config_common::GameFrameRate);
    TakeManagers();
    AttachBridges();
    battleTask = StartupHooks::add_battle_task(*battle_root);
    StartupHooks::register_achievement_replies();
    LuaMgr = game::LuaManager::Instance();
    // Taken last, when the managers, bridges, battle task and achievement replies are in place.
    GameMgr = StartupHooks::take_game_manager();
}

// Pairs with register_achievement_replies in OnStart.
void AppFacade::OnDestroy() { StartupHooks::remove_achievement_replies(); }

void AppFacade::TakeManagers() {
    PanelMgr = game::PanelManager::Instance();
    SoundMgr = game::SoundManager::Instance();
    NetMgr = StartupHooks::take_network_manager();
    ResMgr = game::ResourceManager::Instance();
    MessageMgr = StartupHooks::take_message_manager();
    MapMgr = game::MapManager::Instance();
    TimerMgr = game::TimerManager::Instance();
    TweenMgr = game::TweenManager::Instance();
    ShareMgr = game::ShareManager::Instance();
    ToolMgr = game::ToolManager::Instance();
}

void AppFacade::AttachBridges() {
    // The bridges sit on the "Tool" child and so are destroyed together with the root.
    platform_Object = tool_root->AddComponent<platform_object>();
    platform_recharge_Object = tool_root->AddComponent<platform_recharge_object>();
    adsHelper = tool_root->AddComponent<AdsHelper>();
    appsflyer_Management = tool_root->AddComponent<Appsflyer_management>();
}

}  // namespace game
