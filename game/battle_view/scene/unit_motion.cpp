// How a unit's view follows the unit: its place, its facing and what its legs do.

#include "engine/core/time.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/scene/unit_view.h"

namespace game {
namespace {

constexpr float kSpinDegreesPerSecond = 360;
/// The height of a jump's control point, as a share of its length.
constexpr float kJumpLift = 0.5f;

}  // namespace

void UnitView::AppendSample(const BattleAnimal& bp) { track_.Append({bp.animal.position(), bp.jf_pt}); }

void UnitView::Restart(const BattleAnimal& bp) {
    track_.Restart({bp.animal.position()});
    posobj->SetLocalPosition(ScenePoint(bp.animal.position()));
    if (BattlePlayers::jiasu) return;
    for (auto& [slot, worn] : worn_) PutOn(worn);
}

void UnitView::StartJump(const BattleAnimal& bp) {
    const battle_unit& record = bp.animal;
    const Vec3 start = ScenePoint({record.jf_sx, record.jf_sy});
    const Vec3 landing = ScenePoint({record.jf_xx, record.jf_yy});
    const Vec3 lift = engine::kUp * glm::distance(start, landing) * kJumpLift;
    jump_curve_ = {start, (start + landing) / 2.0f + lift, landing};
}

std::optional<double> UnitView::Pos1(BattleAnimal& bp) {
    const auto moment = track_.Advance(engine::Time::real_delta());
    if (!moment) return std::nullopt;

    const bool is_jumping = bp.animal.is_jf;
    if (is_jumping) {
        Spin();
    } else {
        FaceAndAnimate(bp);
    }
    const auto& [p0, p1, p2] = jump_curve_;
    posobj->SetLocalPosition(moment->Position([&, &p0 = p0, &p1 = p1, &p2 = p2](float progress) {
        return is_jumping ? BattleOperation::QuadBezierCurve(p0, p1, p2, progress).y : 0;
    }));
    return moment->pace;
}

void UnitView::Spin() {
    jfr += engine::Time::delta() * kSpinDegreesPerSecond;
    obj->SetLocalEulerAngles({0, jfr, 0});
}

void UnitView::FaceAndAnimate(BattleAnimal& bp) {
    if (!bp.can_do()) return BattlePlayers::action(bp, bp.is_die ? "death" : "ready");

    const battle_unit& record = bp.animal;
    const bool is_releasing = record.re_state != release_phase::kIdle;
    const bool is_creature = record.type == unit_type::Monster;
    const bool keeps_pose = is_releasing && (is_creature || bp._lock);
    int heading = is_releasing ? record.re_r : record.r;
    if (!keeps_pose && !is_creature && bp.is_fight()) {
        BattlePlayers::action(bp, record.is_move ? "run02" : "ready02");
        heading = record.attackr;
    } else if (!keeps_pose) {
        BattlePlayers::action(bp, record.is_move ? "run" : "ready");
    }
    // A spin that has ended is turned back to the facing, but its angle stays where the next spin starts.
    const float facing = YawOf(heading);
    if (facing != lastr) {
        jfr = lastr = facing;
        obj->SetLocalEulerAngles({0, facing, 0});
    } else if (jfr != facing) {
        obj->SetLocalEulerAngles({0, facing, 0});
    }
}

}  // namespace game
