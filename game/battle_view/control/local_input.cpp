// How keys and sticks become the local player's orders.

#include <span>
#include <string>
#include <utility>

#include "engine/core/input.h"
#include "game/battle/battle_operation.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/control/skill_stick.h"
#include "game/battle_view/input/battle_skill_range.h"
#include "game/battle_view/input/joystick.h"
#include "game/shell/joystick_registry.h"

namespace game {
namespace {

constexpr int kNoHeading = -1;

/// Walking headings are sent in steps of this many degrees.
constexpr int kWalkStep = 10;

SkillStick& StickNamed(const std::string& name) {
    static SkillStick attack{SkillStick::Kind::kThrow};
    static SkillStick jskill{SkillStick::Kind::kPickedUp};
    return name == "attack" ? attack : jskill;
}

/// Whether the stick is in use, which it still is in the step that sees it let go.
bool ReadMoveStick() {
    const Ref<Joystick> stick = Joy::Get(Battle::holds_.front());
    if (!stick) return false;
    bool& is_hold = Battle::is_hold_[Battle::holds_.front()];
    if (!stick->IsHolding() || stick->IsStart()) {
        if (!std::exchange(is_hold, false)) return false;
        Battle::send_stop(Battle::move_hold_r_);
        return true;
    }
    // To the nearest step; half a step in whole degrees.
    const int half_step = kWalkStep / 2;
    const int heading =
        BattleOperation::toIntSingle((stick->Axis2Angle(true) + half_step) / kWalkStep) * kWalkStep;
    if (!std::exchange(is_hold, true) || heading != Battle::move_hold_r_) {
        Battle::move_hold_r_ = heading;
        Battle::send_move(heading);
    }
    return true;
}

int KeyHeading() {
    using engine::Key;
    const engine::Input& input = engine::Input::Current();
    if (input.text_entry) return kNoHeading;
    const bool up = input.IsHeld(Key::kW);
    const bool left = input.IsHeld(Key::kA);
    const bool down = input.IsHeld(Key::kS);
    const bool right = input.IsHeld(Key::kD);
    if (up && right) return 45;
    if (up && left) return 135;
    if (down && left) return 225;
    if (down && right) return 315;
    return up ? 90 : down ? 270 : left ? 180 : right ? 0 : kNoHeading;
}

void ReadKeys() {
    const int heading = KeyHeading();
    if (heading == Battle::key_hold_r_) return;
    heading == kNoHeading ? Battle::send_stop(Battle::key_hold_r_) : Battle::send_move(heading);
    Battle::key_hold_r_ = heading;
}

}  // namespace

void Battle::ForgetInput() {
    for (auto& [name, is_held] : is_hold_) is_held = false;
    move_hold_r_ = kNoHeading;
    attack_hold_r_ = kNoHeading;
    BattleSkillRange::Destroy();
}

void Battle::ReadInput() {
    const bool is_locked = is_newplayer_guide && ch_pause;
    if (!is_locked && !ReadMoveStick()) ReadKeys();
    // A skill stick that cannot be used ends the step.
    for (const std::string& name : std::span(holds_).subspan(1)) {
        if (!StickNamed(name).Read()) return;
    }
}

void Battle::ChangeSkill(int pos) {
    if (pos == 1) StickNamed("jskill").OnSkillChanged();
}

}  // namespace game
