/*
 * Turns a goal on the map into W, A, S and D key events, each axis by itself, and pushes just the
 * keys whose state differs from the last call.
 */
#include "tests/e2e/support/walker.h"

#include "game/battle/battle_players.h"

namespace test {

using engine::Key;

bool Walker::HeadFor(game::WorldPoint goal) {
    // With dx = 6000 and dy = -4000 only D is held.
    constexpr int kCloseEnough = 5000;
    const game::WorldPoint here = game::BattlePlayers::me->player.position();
    const int dx = goal.x - here.x;
    const int dy = goal.y - here.y;
    std::set<Key> keys;
    if (std::abs(dx) > kCloseEnough) keys.insert(dx > 0 ? Key::kD : Key::kA);
    if (std::abs(dy) > kCloseEnough) keys.insert(dy > 0 ? Key::kW : Key::kS);
    Hold(keys);
    return !keys.empty();
}

void Walker::Hold(const std::set<Key>& keys) {
    for (const Key key : {Key::kW, Key::kA, Key::kS, Key::kD}) {
        if (keys.contains(key) != held_.contains(key))
            engine::Input::Current().Push(engine::KeyEvent{key, keys.contains(key)});
    }
    held_ = keys;
}

}  // namespace test
