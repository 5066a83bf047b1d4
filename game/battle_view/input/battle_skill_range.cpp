/*
 * Draws the aim marker as up to two effects, a ring and a shape on top of it, and keeps the aimed
 * point and heading for whoever reads GetPosition. Create loads the effects, collects their
 * renderers for tinting, then sizes and colours them. After that the SetPosition calls move the
 * marker, SetRange resizes it and SetC recolours it. All state is static, so there is one marker
 * at a time. The aim is stored in world units, while the effects are placed and scaled in scene
 * units, hence the divisions by kUnit.
 */
#include "game/battle_view/input/battle_skill_range.h"

#include <cmath>

#include "engine/core/launch_resets.h"
#include "engine/scene/renderer.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/scene/battle_scene.h"
#include "game/shell/lua_helper.h"
#include "game/shell/resource_manager.h"
#include "game/units/battle_animal.h"

namespace game {

const bool BattleSkillRange::kReset = engine::LaunchResets::Keep(
    "BattleSkillRange", obj_, obj_sub_, materials_, name_, type_, range_, cancel_, x_, y_, r_);

namespace {

constexpr float kUnit = kWorldUnitsPerSceneUnit;
constexpr float kHeight = 0.1f;
constexpr engine::Color kBlue{0, 0.165f, 0.941f, 0.5f};
constexpr engine::Color kRed{1, 0, 0, 0.5f};

constexpr float kFullTurn = 360;  ///< Bonuses can ask for a wider fan.

// How the effects are modelled, in scene units.
constexpr float kModelRadius = 5;
constexpr float kWedgeDegrees = 15;
constexpr float kArrowWidth = 2;
constexpr float kHeadLength = 2;
constexpr float kTailLength = 3;

/// The one release kind between the circle and the self-buff: a bare ring that follows the range.
constexpr int kRingOnly = 4;

// The model's radius is 5 scene units, so a radius of 10 scene units gives a scale of 2. Height is
// left alone.
Vec3 DiscScale(float radius) {
    const float scale = radius / kUnit / kModelRadius;
    return {scale, 1, scale};
}

Vec3 OnGround(const BattleAnimal& bp) {
    const Vec3 point = Battle::scene().PositionOf(bp);
    return {point.x, kHeight, point.z};
}

}  // namespace

void BattleSkillRange::Create(const std::string& name, int type, float range, float param) {
    // This must come first: it clears the name and the renderers, which the lines below fill
    // again.
    Destroy();
    name_ = name;
    type_ = type;
    range_ = range;
    cancel_ = false;
    // A kind outside this span shows nothing, yet its name, type and range stay recorded, so
    // GetName still answers for it.
    if (type < release_kind::kFan || type > release_kind::kOnTheSpot) return;

    obj_ = Load("skill_release_di");
    AddTinted(*obj_, "zd_fz001");
    if (type == release_kind::kFan) {
        obj_sub_ = Load("skill_release_shan");
        // At the cap of 360 the fan has 22 inner wedges and two edges: 24 times 15 degrees closes
        // the circle without overlap.
        OpenFan(std::min<float>(param, kFullTurn));
    } else if (type == release_kind::kArrow) {
        obj_sub_ = Load("skill_release_jian");
        AddTinted(*obj_sub_, "head/zd_fz003b");
        AddTinted(*obj_sub_, "tail/zd_fz003a");
    } else if (type == release_kind::kCircle) {
        obj_sub_ = Load("skill_release_quan");
        AddTinted(*obj_sub_, "zd_fz004");
    }
    Scale(param);
    // Called directly, since SetC(false) would return early with cancel_ already false. The
    // renderers must all be collected by now.
    SetBlue();
}

void BattleSkillRange::Destroy() {
    if (obj_) obj_->Destroy();
    if (obj_sub_) obj_sub_->Destroy();
    materials_.clear();
    name_.clear();
}

Object& BattleSkillRange::Load(const std::string& effect) {
    Object& part = ResourceManager::CreateEffectEX(effect, false);
    part.SetParent(LuaHelper::GetResManager()->UnitRoot());
    return part;
}

void BattleSkillRange::AddTinted(const Object& part, std::string_view name) {
    materials_.emplace_back(part.Get<engine::Renderer>(name));
}

/// Two edge wedges, and as many whole wedges between them as the angle holds.
void BattleSkillRange::OpenFan(float degrees) {
    // For 60 degrees, inner is 2 and edge is 22.5, so the wedges' middles lie at -22.5, -7.5, 7.5
    // and 22.5. An angle that is no multiple of 15 is rounded down: 50 shows 45.
    const int inner = static_cast<int>(std::floor(degrees / kWedgeDegrees - 2));
    const float edge = kWedgeDegrees / 2 * (inner + 1);
    obj_sub_->Child("left").SetLocalEulerAngles({0, -edge, 0});
    obj_sub_->Child("right").SetLocalEulerAngles({0, edge, 0});
    AddTinted(*obj_sub_, "left/zd_fz002c");
    AddTinted(*obj_sub_, "right/zd_fz002a");
    for (int i = 1; i <= inner; ++i) {
        // The clones are children of the shape, so they turn, scale and go away with it.
        Object& wedge = obj_sub_->Child("center").Clone(obj_sub_);
        wedge.SetLocalEulerAngles({0, i * kWedgeDegrees - edge, 0});
        wedge.SetActive(true);
        AddTinted(wedge, "zd_fz002b");
    }
}

void BattleSkillRange::SetRange(float range, float param) {
    range_ = range;
    if (obj_ && type_ <= kRingOnly) Scale(param);
}

void BattleSkillRange::Scale(float param) {
    obj_->SetLocalScale(DiscScale(range_));
    if (type_ == release_kind::kFan) {
        obj_sub_->SetLocalScale(DiscScale(range_));
    } else if (type_ == release_kind::kArrow) {
        // The head has a fixed length and only the tail stretches. For a range of 10 scene units
        // the head sits at 8 and the tail is scaled by 8/3.
        const float tail = range_ / kUnit - kHeadLength;
        obj_sub_->SetLocalScale({param / kUnit / kArrowWidth, 1, 1});
        obj_sub_->Child("head").SetLocalPosition({0, 0, tail});
        obj_sub_->Child("tail").SetLocalScale({1, 1, tail / kTailLength});
    } else if (type_ == release_kind::kCircle) {
        obj_sub_->SetLocalScale(DiscScale(param));
    }
}

void BattleSkillRange::SetPosition(const BattleAnimal& bp, float r, float xx, float yy) {
    x_ = bp.animal.x + range_ * xx;
    y_ = bp.animal.y + range_ * yy;
    r_ = r;
    const Vec3 origin = OnGround(bp);
    // The stick's y runs along the scene's z; the height stays that of the ground marker.
    Place(origin, origin + Vec3(xx, 0, yy) * (range_ / kUnit));
}

void BattleSkillRange::SetPosition1(const BattleAnimal& bp, int r, const BattleAnimal* target) {
    const BattleAnimal& aimed = target ? *target : bp;
    x_ = aimed.animal.x;
    y_ = aimed.animal.y;
    r_ = r;
    Place(OnGround(bp), OnGround(aimed));
}

void BattleSkillRange::Place(Vec3 origin, Vec3 aimed) {
    if (obj_) obj_->SetLocalPosition(origin);
    if (!obj_sub_) return;
    if (type_ == release_kind::kCircle) {
        obj_sub_->SetLocalPosition(aimed);
    } else {
        obj_sub_->SetLocalPosition(origin);
        // The shapes are modelled along z, while heading 0 lies along x. So heading 0 becomes a
        // yaw of 90, and heading 90 a yaw of 0.
        obj_sub_->SetLocalEulerAngles({0, 90 - r_, 0});
    }
}

void BattleSkillRange::SetC(bool cancel) {
    if (cancel == cancel_) return;
    cancel_ = cancel;
    cancel ? SetRed() : SetBlue();
}

void BattleSkillRange::SetBlue() { SetColor(kBlue); }

void BattleSkillRange::SetRed() { SetColor(kRed); }

void BattleSkillRange::SetColor(engine::Color color) {
    for (const Ref<engine::Renderer>& part : materials_) {
        if (part) part->material().SetColor("_TintColor", color);
    }
}

}  // namespace game
