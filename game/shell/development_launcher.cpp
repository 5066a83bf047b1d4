#include "game/shell/development_launcher.h"

#include "engine/io/device.h"
#include "game/shell/app_facade.h"
#include "game/shell/platform_config.h"

namespace game {
namespace {

constexpr const char* kLastTokenKey = "init_Token";

}  // namespace

void start::OnStart() {
    in_server = object().Get<engine::ui::TextInput>("in_server");
    in_server->SetValue(engine::io::Device::Current().credentials().Get(kLastTokenKey));
    engine::ui::Listener::Of(object().Child("button")).on_click = {this, &start::Launch};
}

void start::Launch(Object& button) {
    const std::string token = in_server->value();
    if (token.empty()) return;
    // A second click before the scene changes would start a second game.
    engine::ui::Listener::Of(button).on_click = nullptr;
    engine::io::Device::Current().credentials().Set(kLastTokenKey, token);
    AppFacade::LaunchGame({token, platform_config_common::development_url});
}

}  // namespace game
