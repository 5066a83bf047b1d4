// How keys and sticks become the local player's orders.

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

/// What the sticks were doing at the last step.
struct Sticks {
    bool is_walking = false;
    int move_hold_r_ = kNoHeading;
    int attack_hold_r_ = kNoHeading;
    SkillStick attack{SkillStick::Kind::kThrow};
    SkillStick jskill{SkillStick::Kind::kPickedUp};
};

Sticks sticks;
int key_hold_r_ = kNoHeading;

/// Whether the stick is in use, which it still is in the step that sees it let go.
bool ReadMoveStick() {
    const Ref<Joystick> stick = Joy::Get("move");
    if (!stick) return false;
    const bool was_walking = std::exchange(sticks.is_walking, stick->IsHolding() && !stick->IsStart());
    if (!sticks.is_walking) {
        if (was_walking) Battle::send_stop(sticks.move_hold_r_);
        return was_walking;
    }
    // To the nearest step; half a step in whole degrees.
    const int half_step = kWalkStep / 2;
    const int heading =
        BattleOperation::toIntSingle((stick->Axis2Angle(true) + half_step) / kWalkStep) * kWalkStep;
    if (!was_walking || heading != sticks.move_hold_r_) Battle::send_move(heading);
    sticks.move_hold_r_ = heading;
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
    if (heading == key_hold_r_) return;
    heading == kNoHeading ? Battle::send_stop(key_hold_r_) : Battle::send_move(heading);
    key_hold_r_ = heading;
}

}  // namespace

void Battle::ForgetInput() {
    sticks = {};
    BattleSkillRange::Destroy();
}

void Battle::ReadInput() {
    const bool is_locked = is_newplayer_guide && ch_pause;
    if (!is_locked && !ReadMoveStick()) ReadKeys();
    if (sticks.attack.Read(sticks.attack_hold_r_)) sticks.jskill.Read(sticks.attack_hold_r_);
}

void Battle::ChangeSkill(int pos) {
    if (pos == 1) sticks.jskill.OnSkillChanged();
}

}  // namespace game
