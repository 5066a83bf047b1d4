/*
 * Plays units by script: set_ai_attribute stores a state and a heading, and new_player_ai_process
 * acts on them at each call. Nothing here moves on to another state by itself.
 */
#include "game/units/ai/steering.h"
#include "game/units/battle_player_ai.h"

namespace game {
namespace {

enum ScriptedState { kStand = 0, kWalk = 1, kThrowAtPupil = 2 };

}  // namespace

void BattlePlayerAI::new_player_ai_process(BattleAnimalPlayer& bp) {
    switch (bp.player.ai_state) {
        case kStand:
            if (bp.player.is_move) Stop(bp);
            break;
        case kWalk:
            BattlePlayers::Move1(bp, bp.ai_r);
            BattlePlayers::Attackr1(bp, bp.ai_r);
            break;
        case kThrowAtPupil:
            if (BattlePlayers::me) ReleaseAt(bp, skill_ids::kThrow, BattlePlayers::me->player.position());
            break;
    }
}

void BattlePlayerAI::set_ai_attribute(BattleAnimalPlayer* bp, int ai_state, int r) {
    // A unit with `is_ai` 0 is never put under the script.
    if (!bp || bp->player.is_ai == 0) return;
    bp->player.ai_state = ai_state;
    bp->ai_r = r;
    // Records where the unit stood when the order was given.
    bp->ori_x = bp->player.x;
    bp->ori_y = bp->player.y;
}

}  // namespace game
