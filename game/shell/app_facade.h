#pragma once

#include <string>
#include <string_view>

#include "game/shell/params.h"

namespace game {

class AdsHelper;
class Appsflyer_management;
class BattleTask;
class GameManager;
class LuaManager;
class MapManager;
class MessageManager;
class NetworkManager;
class PanelManager;
class platform_object;
class platform_recharge_object;
class ResourceManager;
class ShareManager;
class SoundManager;
class TimerManager;
class ToolManager;
class TweenManager;

/// The game's root component, on the root object of the scene "main". Starting it creates the managers and,
/// through the last of them, the game.
class AppFacade : public Component {
public:
    static constexpr std::string_view kTypeName = "AppFacade";
    /// Where the credential store keeps the token of the last sign-in.
    static constexpr const char* kSavedTokenKey = "UserToke";

    static inline Ref<AppFacade> _instance;
    /// Sign in with `GameToke` rather than with an account.
    static inline bool IsToke = false;
    static inline std::string GameToke;
    /// Sign in without waiting for the player.
    static inline bool IsAuto = false;

    /// The way in: `{token, base address, language}`, of which any tail may be left out. Returns before the
    /// main scene has loaded; throws on an argument of the wrong type.
    static void LaunchGame(const Params& param = {});
    static void InitGameData();
    /// The way out: destroys the root and every manager, then hands control back to the launcher.
    /// The caller signs out first.
    static void LeaveGame();

    /// Gives way to the scene "gamestart".
    void restart();

    // Each is empty once that component has been destroyed.
    Ref<game::LuaManager> LuaManager() const { return LuaMgr; }
    Ref<game::ResourceManager> ResourceManager() const { return ResMgr; }
    Ref<game::NetworkManager> NetworkManager() const { return NetMgr; }
    Ref<game::SoundManager> SoundManager() const { return SoundMgr; }
    Ref<game::PanelManager> PanelManager() const { return PanelMgr; }
    Ref<game::MessageManager> MessageManager() const { return MessageMgr; }
    Ref<game::MapManager> MapManager() const { return MapMgr; }
    Ref<game::TimerManager> TimerManager() const { return TimerMgr; }
    Ref<game::TweenManager> TweenManager() const { return TweenMgr; }
    Ref<game::ShareManager> ShareManager() const { return ShareMgr; }
    Ref<game::ToolManager> ToolManager() const { return ToolMgr; }
    Ref<game::GameManager> GameManager() const { return GameMgr; }
    Ref<game::BattleTask> BattleTask() const { return battleTask; }
    Ref<platform_object> Platform_Object() const { return platform_Object; }
    Ref<platform_recharge_object> Platform_Recharge_Object() const { return platform_recharge_Object; }
    Ref<AdsHelper> Ads() const { return adsHelper; }
    Ref<Appsflyer_management> Appsflyer_Mgr() const { return appsflyer_Management; }

    void Load(const engine::Data& data) override;

    /// Start-up stops short of the game itself, and the camera stays where the scene put it.
    bool test = false;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void TakeManagers();
    void AttachBridges();

    Ref<game::LuaManager> LuaMgr;
    Ref<game::ResourceManager> ResMgr;
    Ref<game::NetworkManager> NetMgr;
    Ref<game::SoundManager> SoundMgr;
    Ref<game::PanelManager> PanelMgr;
    Ref<game::MessageManager> MessageMgr;
    Ref<game::MapManager> MapMgr;
    Ref<game::TimerManager> TimerMgr;
    Ref<game::TweenManager> TweenMgr;
    Ref<game::ShareManager> ShareMgr;
    Ref<game::ToolManager> ToolMgr;
    Ref<platform_object> platform_Object;
    Ref<platform_recharge_object> platform_recharge_Object;
    Ref<AdsHelper> adsHelper;
    Ref<Appsflyer_management> appsflyer_Management;
    Ref<game::GameManager> GameMgr;
    Ref<Object> battle_root;
    Ref<game::BattleTask> battleTask;
    Ref<Object> tool_root;
};

}  // namespace game
