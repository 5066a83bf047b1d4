// How keys and sticks become the local player's orders.

#include "engine/core/input.h"
#include "game/battle_view/control/battle.h"

namespace game {
namespace {

constexpr int kNoHeading = -1;

int key_hold_r_ = kNoHeading;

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

void Battle::ForgetInput() {}

void Battle::ReadInput() {
    const bool is_locked = is_newplayer_guide && ch_pause;
    if (!is_locked) ReadKeys();
}

void Battle::ChangeSkill(int) {}

}  // namespace game
