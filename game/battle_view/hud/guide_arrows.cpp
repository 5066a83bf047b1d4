/*
 * Shows an arrow for the boss and for each of the three leaders while they are off screen.
 * `DirectionTo` yields a direction or nothing for each target, and `PlaceArrows` gets all four at
 * once and returns a pose for each that needs one. An index means the same target in the
 * directions, the poses and `arrow_pools`.
 */
#include "game/battle_view/hud/guide_arrows.h"

#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/standings.h"

namespace game {
namespace {

// No target, the local player and a unit on screen all give no direction, which hides the arrow.
std::optional<Vec2> DirectionTo(const BattleAnimal* target) {
    return target && !target->is_local() ? DirectionIfOffScreen(*target) : std::nullopt;
}

}  // namespace

GuideArrows::GuideArrows(BattlePanel& hud, Standings& standings)
    : standings_(standings),
      arrow_pools{hud.Child("center/guid/boss_sign"), hud.Child("center/guid/first"),
                  hud.Child("center/guid/sec"), hud.Child("center/guid/third")},
      margin_(hud.Child("center/guid/margin").local_position()),
      spacing_(hud.Child("center/guid/spacing").local_position().x) {}

void GuideArrows::SetGuidArrow() {
    // This case hides the arrows; the early return after it leaves them as they were.
    if (BattlePlayers::me->attr->is_zhimang()) {
        for (const Ref<Object>& arrow : arrow_pools) arrow->SetActive(false);
        return;
    }
    if (Battle::is_newplayer_guide || BattlePlayers::players_list.empty()) return;
    std::array<std::optional<Vec2>, std::tuple_size_v<decltype(arrow_pools)>> directions;
    directions[0] = DirectionTo(BattlePlayers::BossIsActive() ? BattlePlayers::Boss.get() : nullptr);
    for (int rank = 1; rank < std::ssize(arrow_pools); ++rank) {
        directions[rank] = DirectionTo(standings_.get_rank_by_rank(rank));
    }
    const auto poses = PlaceArrows(directions, ScreenSize(), margin_, spacing_);
    // A place that no player can hold leaves its arrow as it was.
    const int slots =
        static_cast<int>(std::min(std::ssize(arrow_pools), std::ssize(BattlePlayers::players_list) + 1));
    // With two players there are three slots: the boss, first and second.
    for (int i = 0; i < slots; ++i) {
        Object& arrow = *arrow_pools[i];
        arrow.SetActive(poses[i].has_value());
        if (!poses[i]) continue;
        SetPose(arrow, *poses[i]);
        // Undoes the arrow's own turn, so that the rank stays upright: an arrow at 90 holds a rank
        // at -90.
        arrow.Child("rank").SetLocalEulerAngles({0, 0, -poses[i]->turn});
    }
}

}  // namespace game
