/*
 * Plays one turn of a battle through the driver's keys and pointer. Act does nothing but step a
 * frame while the local player is out of control; otherwise it steers, takes an offered talent,
 * then either throws or steps. The turn counter sets both the walking rounds and the throwing
 * rhythm, and it stands still while control is lost.
 */
#include "tests/e2e/support/brawler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"

namespace test {
namespace {

using namespace game;
using engine::Key;
using Phase = engine::PointerEvent::Phase;

constexpr int kTurnsPerThrow = 20;
// The straight way may be blocked, so each round of turns begins with a few in any direction.
constexpr int kTurnsPerRound = 60;
constexpr int kDetourTurns = 12;
/// In pixels from the middle of the screen, which keeps clear of the HUD.
constexpr float kAimRadius = 100;

bool IsInControl() {
    const auto& me = BattlePlayers::me;
    return me && !Battle::is_end && !BattlePlayers::jiasu && me->player.is_ai == 0 && !me->is_die;
}

WorldPoint NearestItem() {
    const WorldPoint here = BattlePlayers::me->player.position();
    const auto nearest = std::ranges::min_element(BattlePlayers::items, {}, [&](const auto& entry) {
        return std::hypot(entry.second->item.x - here.x, entry.second->item.y - here.y);
    });
    // With no item on the field the goal is the player's own position.
    if (nearest == BattlePlayers::items.end()) return here;
    return {nearest->second->item.x, nearest->second->item.y};
}

}  // namespace

void Brawler::Act() {
    if (!IsInControl()) return game_.Step();
    const std::shared_ptr<BattleAnimalPlayer> me = BattlePlayers::me;
    // A copy, so that the checks after the step compare against the state before this turn's
    // input.
    const battle_player before = me->player;

    Walk();
    if (game_.IsShown("BattlePanel/Bottom/talent_title")) {
        game_.SetKey(Key::kAlt, true);
        game_.TapKey(Key::k1);
        game_.SetKey(Key::kAlt, false);
    }
    // Throw steps a frame itself, so either branch advances one.
    ++turn_ % kTurnsPerThrow == 0 ? Throw() : game_.Step();

    deeds_.moved |= me->player.is_move;
    deeds_.threw |= me->player.re_tid != before.re_tid;
    deeds_.picked_talent |= me->player.talent_id.size() > before.talent_id.size();
}

void Brawler::Walk() {
    std::uniform_int_distribution<int> anywhere(0, kMapSize);
    const int turn = turn_ % kTurnsPerRound;
    // Turns 0 to 11 of a round head for this one random point, and 12 to 59 for the nearest item.
    if (turn == 0) detour_ = {anywhere(random_), anywhere(random_)};
    walker_.HeadFor(turn < kDetourTurns ? detour_ : NearestItem());
}

void Brawler::Throw() {
    const float angle = glm::radians(static_cast<float>(random_() % 360));
    const engine::Vec2 middle = engine::Screen::size() / 2.0f;
    const engine::Vec2 pixel = middle + kAimRadius * engine::Vec2(std::cos(angle), std::sin(angle));
    game_.Point(Phase::kDown, pixel);
    game_.Step();
    game_.Point(Phase::kUp, pixel);
}

}  // namespace test
