/*
 * Advances the battle in numbered frames and decides what is drawn afterwards. Update plays the
 * frames from zhen up to max_zhen through Play, which seeds the random numbers, applies
 * operations, runs the AI and then moves effects, items and players in a fixed order. While jiasu
 * is set, drawing is skipped; Disjiasu ends that state once the last frame has been played.
 */
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/units/battle_player_ai.h"

namespace game {
namespace {

constexpr int kMaxFramesPerUpdate = 600;

// Periods, in frames.
constexpr int kSpawnPointPeriod = 600;
constexpr int kSnowPeriod = 120;
constexpr int kPickUpPeriod = 10;
constexpr int kInputPeriod = 2;

/// Frames that place many things get a longer random list. One that draws more wraps round.
int RandomListLength() {
    if (!BattlePlayers::init_item) return 2000;
    return BattlePlayers::zhen % kSpawnPointPeriod == 0 ? 1000 : 100;
}

}  // namespace

void BattlePlayers::Update() {
    if (!start || settings.is_end) return;
    // Frames zhen to max_zhen are still to be played, both included: at zhen 10 and max_zhen 12
    // that is 3.
    if (settings.is_online && !jiasu && max_zhen - zhen + 1 > kMaxFramesBehind) return host().send_reset();

    for (int played = 0; played < kMaxFramesPerUpdate && Play();) ++played;
    if (jiasu && zhen == max_zhen + 1) Disjiasu();
    if (jiasu) return;
    Pos();
    ItemPos();
}

bool BattlePlayers::Play() {
    if (zhen > max_zhen) return false;
    // The seed depends on the frame number alone, apart from the battle's two constants, so it
    // must be set before anything in the frame draws.
    BattleOperation::set_random_seed(seed + zhen * seed_add, RandomListLength());
    if (!init_item) do_iteminit();

    do_operation();
    PlayersAI();
    if (Boss) {
        BattlePlayerAI::BossLifeCycle();
        BattlePlayerAI::BossAI(*Boss);
    }
    if (zhen % kSpawnPointPeriod == 0) do_check_pos_item();
    if (zhen % kSnowPeriod == 0) do_check_item();
    do_effect();
    if (zhen % kPickUpPeriod == 0) do_item();
    do_player();
    // Runs after do_player, so marks take the positions their bearers hold at the end of the
    // frame.
    do_effect_follow();
    if (!jiasu) view().AppendSamples();

    // The count goes up first, so input is sent after odd frames: finishing frame 7 makes zhen 8.
    if (++zhen % kInputPeriod == 0) {
        host().send_move_stop_true();
        host().send_attackr_true();
    }
    return true;
}

void BattlePlayers::do_iteminit() {
    init_item = true;
    do_check_item();
    init_ai();
}

void BattlePlayers::PlayersAI() {
    if (settings.is_newplayer_guide) {
        for (const auto& unit : players_list) {
            if (unit->player.is_ai > 0) BattlePlayerAI::new_player_ai_process(*unit);
        }
        return;
    }
    for (const auto& unit : players_list) {
        if (unit->player.is_ai > 0 && unit->player.is_ai <= kMaxRobotNumber)
            BattlePlayerAI::NewRobotAI(*unit);
    }
    for (const auto& penguin : penguin_list) BattlePlayerAI::PenguinAI(*penguin);
}

void BattlePlayers::Disjiasu() {
    jiasu = false;
    view().RestartSamples();

    // Items added under jiasu got no object in add_item2, so they get one here, highest id first.
    std::vector<const battle_item*> by_kind;
    for (const auto& [item_tid, holder] : items) by_kind.push_back(holder.get());
    std::ranges::stable_sort(by_kind, std::greater{},
                             [](const battle_item* holder) { return holder->item.id; });
    for (const battle_item* holder : by_kind) add_item_obj(*holder);
}

}  // namespace game
