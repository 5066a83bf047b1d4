/*
 * Turns the number keys into the messages that the battle's buttons stand for, and shows a mark on
 * desktops. The keys are polled each frame and posted through MessageHooks.
 */
#include "game/shell/mobile_keyboard.h"

#include <array>

#include "engine/core/input.h"
#include "game/shell/platform_config.h"
#include "game/shell/shell_hooks.h"

namespace game {
namespace {

// The order matters: a key's place, counted from 1, is both the talent's number and the SkillType
// value, so the second key gives "2" or Skill_2.
constexpr std::array kSlotKeys = {engine::Key::k1, engine::Key::k2, engine::Key::k3};

}  // namespace

void GameMobileKeyBoard::OnUpdate() {
    const engine::Input& input = engine::Input::Current();
    int slot = 0;
    for (const engine::Key key : kSlotKeys) {
        ++slot;
        // Alt is tried first, and the `else` keeps one press from posting both messages.
        if (input.WasPressed(key, {.alt = true})) {
            MessageHooks::post({.name = kMessage, .m_object = {"talent", std::to_string(slot)}});
        } else if (input.WasPressed(key, {})) {
            MessageHooks::post(
                {.name = kMessage, .m_object = {"skillrelease", static_cast<SkillType>(slot)}});
        }
    }
}

void PCDetectionMark::OnEnable() {
    if (const Ref<Object> mark = object().Find("indicate"))
        mark->SetActive(platform_config_common::is_desktop);
}

}  // namespace game
