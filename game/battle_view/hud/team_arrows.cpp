/*
 * Keeps one cloned arrow per teammate, plus a boss arrow, pointing at those who are off screen.
 * refresh_self_teamer_info matches the arrow list to the local player's camp, and
 * update_teamer_guide_arrow then names and places the arrows from it. Both the boss and the
 * teammates go through update_team_arrow_info, which hides an arrow that has no target or whose
 * target needs none.
 */
#include "game/battle_view/hud/team_arrows.h"

namespace game {
namespace {

/// The arrow's child "rank" is a name or a picture, and carries the pointer.
void update_team_arrow_info(Object& arrow, const BattleAnimal* target, const LabelMargins& margins) {
    const auto direction = target ? DirectionIfOffScreen(*target) : std::nullopt;
    arrow.SetActive(direction.has_value());
    if (!direction) return;
    const Widget& label = arrow.Get<Widget>("rank");
    if (const auto placed =
            PlaceLabelledArrow(*direction, ScreenSize(), label.width(), label.height(), margins)) {
        SetPose(label.object(), {placed->label});
        SetPose(label.object().Child("arrow"), placed->pointer);
    }
}

}  // namespace

TeamArrows::TeamArrows(BattlePanel& hud)
    : teamer_res_(hud.Child("center/teamer_guide_panel/teamer_res")),
      boss_res_(hud.Child("center/teamer_guide_panel/boss_res")),
      margins_{hud.Child("center/teamer_guide_panel/margins/label").local_position(),
               hud.Child("center/teamer_guide_panel/margins/pointer").local_position()} {}

void TeamArrows::refresh_self_teamer_info() {
    if (!BattlePlayers::me) return;
    const auto camp = BattlePlayers::Camps.find(BattlePlayers::me->player.camp);
    if (camp == BattlePlayers::Camps.end()) return;

    // Arrows are reused by position, so one may pass to another teammate. With three arrows and
    // two teammates found, the first two get new targets and the loop at the end destroys the
    // third.
    std::size_t count = 0;
    for (const std::string& guid : camp->second) {
        const BattleAnimalPlayer* teammate = BattlePlayers::FindPlayer(guid);
        if (!teammate || teammate->is_local()) continue;
        if (count == teamer_arrows_.size()) teamer_arrows_.push_back({{}, get_teamer_arrow()});
        teamer_arrows_[count++].pt = teammate->shared_from_this();
    }
    for (; teamer_arrows_.size() > count; teamer_arrows_.pop_back()) teamer_arrows_.back().obj->Destroy();
}

Object& TeamArrows::get_teamer_arrow() const { return teamer_res_->Clone(teamer_res_->parent()); }

void TeamArrows::update_teamer_guide_arrow() {
    update_team_arrow_info(*boss_res_, BattlePlayers::BossIsActive() ? BattlePlayers::Boss.get() : nullptr,
                           margins_);
    for (const team_arrow_info& arrow : teamer_arrows_) {
        // The name goes in before the placement, which reads the label's width and height.
        arrow.obj->Get<Label>("rank").SetText(arrow.pt->animal.name);
        update_team_arrow_info(*arrow.obj, arrow.pt.get(), margins_);
    }
}

Ref<Label> TeamArrows::LabelOf(const std::string& guid) const {
    for (const team_arrow_info& arrow : teamer_arrows_) {
        if (arrow.pt->animal.guid == guid) return arrow.obj->Get<Label>("rank");
    }
    return nullptr;
}

}  // namespace game
