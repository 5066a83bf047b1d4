#include "game/battle_view/hud/guide_arrows.h"

#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/standings.h"

namespace game {
namespace {

void PointAt(Object& arrow, const BattleAnimal* target, Vec2 margin) {
    const auto direction = target && !target->is_local() ? DirectionIfOffScreen(*target) : std::nullopt;
    arrow.SetActive(direction.has_value());
    if (!direction) return;
    if (const std::optional<ArrowPose> pose = PlaceArrow(*direction, ScreenSize(), margin)) {
        SetPose(arrow, *pose);
        arrow.Child("rank").SetLocalEulerAngles({0, 0, -pose->turn});
    }
}

}  // namespace

GuideArrows::GuideArrows(BattlePanel& hud, Standings& standings)
    : standings_(standings),
      arrow_pools{hud.Child("center/guid/boss_sign"), hud.Child("center/guid/first"),
                  hud.Child("center/guid/sec"), hud.Child("center/guid/third")},
      margin_(hud.Child("center/guid/margin").local_position()) {}

void GuideArrows::SetGuidArrow() {
    if (BattlePlayers::me->attr->is_zhimang()) {
        for (const Ref<Object>& arrow : arrow_pools) arrow->SetActive(false);
        return;
    }
    if (Battle::is_newplayer_guide) return;
    PointAt(*arrow_pools[0], BattlePlayers::BossIsActive() ? BattlePlayers::Boss.get() : nullptr, margin_);
    for (int rank = 1; rank < std::ssize(arrow_pools); ++rank) {
        PointAt(*arrow_pools[rank], standings_.get_rank_by_rank(rank), margin_);
    }
}

}  // namespace game
