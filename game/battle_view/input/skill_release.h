#pragma once

#include "game/shell/mobile_keyboard.h"
#include "game/shell/s_message.h"

namespace game {

/// How aiming the picked-up skill is going: the third argument of the keyboard's "skillrelease" message.
enum class Skillrelease {
    None,
    Launch,
    Fail,   ///< Too little energy.
    Scope,  ///< The aim has opened.
    Release,
    Die,
    ImmediateRelease,  ///< The skill needs no aim.
};

/// The local message that tells the sticks and the display so.
inline s_message SkillReleaseMessage(Skillrelease state) {
    return {.name = GameMobileKeyBoard::kMessage, .m_object = {"skillrelease", SkillType::Skill_3, state}};
}

}  // namespace game
