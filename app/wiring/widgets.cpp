// The panels that every screen shares, and the account screen.

#include "game/data/store_hooks.h"
#include "game/flow/flow_hooks.h"
#include "game/flow/login_panel.h"
#include "game/flow/server_hooks.h"
#include "game/flow/state.h"
#include "game/lobby/hall/start_panel.h"
#include "game/lobby/widgets/ava_icon_panel.h"
#include "game/lobby/widgets/back_panel.h"
#include "game/lobby/widgets/detail_panel.h"
#include "game/lobby/widgets/gain_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/lobby/widgets/load_panel.h"
#include "game/lobby/widgets/mask_panel.h"
#include "game/lobby/widgets/message_panel.h"
#include "game/lobby/widgets/select_panel.h"
#include "game/lobby/widgets/top_panel.h"

namespace app {

using namespace game;

namespace {

/// Calls the method on the panel when that is open.
template <class Screen, class Result, class... Args>
auto WhenOpen(Result (Screen::*method)(Args...)) {
    // The closure keeps only the method pointer and looks at Screen::Instance on each call, so a
    // hook can be set before its panel exists and follows whichever panel is there later. While
    // Instance is null the call does nothing, and whatever the method returns is dropped.
    return [method](Args... args) {
        if (Screen::Instance) (*Screen::Instance.*method)(args...);
    };
}

// Both callables are copied into the closure. The arguments are passed on as named values, not
// moved, so the second call still has them after the first.
auto Both(auto first, auto second) {
    return [=](auto... args) {
        first(args...);
        second(args...);
    };
}

}  // namespace

void WireWidgets() {
    GUIRoot::Register<IconPanel>("IconPanel");
    GUIRoot::Register<AvaIconPanel>("AvaIconPanel");
    GUIRoot::Register<SelectPanel>("SelectPanel");
    GUIRoot::Register<MessagePanel>("MessagePanel");
    GUIRoot::Register<MaskPanel>("MaskPanel");
    GUIRoot::Register<LoadPanel>("LoadPanel");
    GUIRoot::Register<TopPanel>("TopPanel");
    GUIRoot::Register<BackPanel>("BackPanel");
    GUIRoot::Register<GainPanel>("GainPanel");
    GUIRoot::Register<DetailPanel>("DetailPanel");
    GUIRoot::Register<StartPanel>("StartPanel");

    LobbyHooks::close_load_panel = WhenOpen(&LoadPanel::close);

    WebHooks::init_panel = WhenOpen(&StartPanel::InitPanel);
    WebHooks::sign_in = [] { LoginPanel::Instance().Init(); };
    WebHooks::return_to_account_screen = &ReturnToAccountScreen;
    WebHooks::sign_out = &State::Reset;
    AccountScreenHooks::show_start_view = WhenOpen(&StartPanel::OfferRetry);
    // The caller needs a result here, which a WhenOpen closure would drop, so the null check is
    // written out.
    AccountScreenHooks::get_token = [] {
        return StartPanel::Instance ? StartPanel::Instance->getToken() : "";
    };

    // Both calls its two functions without an object, so these must be static members. That is why
    // no check for an open panel is made here; the top panel is told first, then the back panel.
    StoreHooks::refresh_money = Both(&TopPanel::RefreshMoney, &BackPanel::RefreshMoney);
    StoreHooks::refresh_info = Both(&TopPanel::RefreshInf, &BackPanel::RefreshInf);
    StoreHooks::resource_gained = Both(&TopPanel::AddResource, &BackPanel::AddResource);
    StoreHooks::level_up = Both(&TopPanel::LevelUp, &BackPanel::LevelUp);
}

}  // namespace app
