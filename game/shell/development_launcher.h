#pragma once

#include <string_view>

#include "engine/ui/text_input.h"
#include "game/shell/engine_names.h"

namespace game {

/// The development launcher: a field "in_server" for a sign-in token, and a "button" that launches the game
/// with it.
class start : public Component {
public:
    static constexpr std::string_view kTypeName = "start";

private:
    void OnStart() override;
    void Launch(Object& button);

    Ref<engine::ui::TextInput> in_server;
};

}  // namespace game
