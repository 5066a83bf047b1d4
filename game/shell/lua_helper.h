#pragma once

#include "game/shell/app_facade.h"

namespace game {

/// How the whole game reaches the managers; despite the name, no script runtime is involved.
/// Each result is empty before start-up has made the manager and once the game has been left.
class LuaHelper {
public:
    static Ref<PanelManager> GetPanelManager() { return FromRoot(&AppFacade::PanelManager); }
    static Ref<ResourceManager> GetResManager() { return FromRoot(&AppFacade::ResourceManager); }
    static Ref<NetworkManager> GetNetManager() { return FromRoot(&AppFacade::NetworkManager); }
    static Ref<SoundManager> GetSoundManager() { return FromRoot(&AppFacade::SoundManager); }
    static Ref<MessageManager> GetMessageManager() { return FromRoot(&AppFacade::MessageManager); }
    static Ref<MapManager> GetMapManager() { return FromRoot(&AppFacade::MapManager); }
    static Ref<TimerManager> GetTimerManager() { return FromRoot(&AppFacade::TimerManager); }
    static Ref<TweenManager> GetTweenManager() { return FromRoot(&AppFacade::TweenManager); }
    static Ref<ShareManager> GetShareManager() { return FromRoot(&AppFacade::ShareManager); }
    static Ref<ToolManager> GetToolManager() { return FromRoot(&AppFacade::ToolManager); }
    static Ref<GameManager> GetGameManager() { return FromRoot(&AppFacade::GameManager); }

    static void restart() { AppFacade::_instance->restart(); }

    static Callback<void()> Action(Callback<void()> func) { return func; }
    static Callback<void(Object&)> VoidDelegate(Callback<void(Object&)> func) { return func; }

    static Object& Instantiate(const Object& obj, Ref<Object> parent = nullptr) { return obj.Clone(parent); }

private:
    template <class Manager>
    static Ref<Manager> FromRoot(Ref<Manager> (AppFacade::*accessor)() const) {
        const AppFacade* root = AppFacade::_instance.get();
        return root ? (root->*accessor)() : Ref<Manager>();
    }
};

}  // namespace game
