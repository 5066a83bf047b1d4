// The components of character models and pooled effects.

#include "engine/core/templates.h"
#include "game/battle_view/models/offscreen_effect.h"
#include "game/battle_view/models/unit.h"
#include "game/shell/shell_hooks.h"

namespace app {

using namespace game;

void WireModels() {
    engine::Templates::Register<unit, worldr>();

    ViewHooks::init_unit = [](Object& model, const std::string& name, bool is_show) {
        // A model without a unit component is left as it is.
        if (const Ref<unit> component = model.GetComponent<unit>()) component->set_init(name, is_show);
    };
    ViewHooks::watch_effect = [](Object& effect) { effect.AddComponent<objyh>(); };
    // Reuses the objyh that watch_effect added, or adds one if the effect has none, so Renew has a
    // component to work on either way.
    ViewHooks::reveal_effect = [](Object& effect) { effect.GetOrAddComponent<objyh>().Renew(); };
}

}  // namespace app
