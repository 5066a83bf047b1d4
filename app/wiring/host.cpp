// The launcher: the logic it may enter by name, and its demonstration scene.

#include "app/sub_game_launch.h"
#include "game/shell/app_facade.h"
#include "host/avatar/demo/avatar_example.h"
#include "host/boot/startup.h"
#include "host/core/assembly_extension.h"
#include "host/core/client_game.h"
#include "host/demo/entity_walk_demo.h"
#include "host/services/ui/window_manager.h"

namespace app {
namespace {

constexpr int kGameId = 1;
constexpr const char* kGameEntry = "AppFacade.LaunchGame";

/// The game's entry as the launcher calls it: token, server address and language, any tail left out.
Tavrin::Value LaunchGame(const Tavrin::Objects& arguments) {
    game::Params params;
    for (const Tavrin::Value& argument : arguments) {
        if (const auto* text = argument.TryGet<std::string>()) {
            params.push_back(*text);
        } else if (const auto* number = argument.TryGet<int>()) {
            params.push_back(*number);
        } else {
            throw std::invalid_argument("the game takes texts and numbers, not a " +
                                        engine::TypeName(argument.type()));
        }
    }
    game::AppFacade::LaunchGame(params);
    return nullptr;
}

/// The packaged logic's entry: the game, entered as the launcher's sub game.
Tavrin::Value Main(const Tavrin::Objects& /*arguments*/) {
    const SubGameLaunch& launch = PendingSubGame();
    Tavrin::Client::Game::LoadSubGame(kGameId, kGameEntry,
                                      {launch.token, launch.server_url, launch.language});
    if (launch.account) game::AppFacade::IsToke = game::AppFacade::IsAuto = false;
    return nullptr;
}

}  // namespace

void WireHost() {
    Tavrin::Demo::RegisterDemoComponents();
    Tavrin::Avatar::Demo::RegisterAvatarDemoComponents();
    Tavrin::RegisterBootComponents();
    Tavrin::UI::RegisterWindowComponents();
    // The one list of logic the launcher can reach by name: nothing is ever loaded from a file.
    Tavrin::AssemblyExtension::Load(
        {"glimmock",
         {{"AppFacade",
           [] { return std::make_shared<Tavrin::Instance>(); },
           {{"LaunchGame", &LaunchGame}},
           {}},
          {"Glimmock.Entry", [] { return std::make_shared<Tavrin::Instance>(); }, {{"Main", &Main}}, {}}}});
}

}  // namespace app
