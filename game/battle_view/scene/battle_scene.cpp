/*
 * Keeps a 3D view for the units, effects and items of the battle and passes the world's events on
 * to them. Units are found by guid through ViewOf, and calls that act on a unit's view skip a unit
 * that has none. AppendSamples records where things stand after a frame of the world, and Pos
 * replays those samples as smooth motion: effects first, then units, then the camera. The pace of
 * the local player's replay becomes the engine's time scale. During a fast-forward
 * (BattlePlayers::jiasu) one-shot effects are dropped, while worn ones are noted and put on by
 * RestartSamples.
 */
#include "game/battle_view/scene/battle_scene.h"

#include "engine/core/time.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"
#include "game/shell/lua_helper.h"
#include "game/shell/map_manager.h"
#include "game/shell/resource_manager.h"

namespace game {
namespace {

constexpr float kCreatureShadowScale = 1.5f;
/// The camera looks this far ahead of the player.
constexpr float kCameraLead = 0.8f;

}  // namespace

UnitView* BattleScene::ViewOf(const BattleAnimal& bp) {
    const auto found = units_.find(bp.animal.guid);
    // An entry whose posobj is gone counts as no view, so callers may use posobj without a test of
    // their own.
    return found != units_.end() && found->second.posobj ? &found->second : nullptr;
}

Vec3 BattleScene::PositionOf(const BattleAnimal& bp) {
    const UnitView* view = ViewOf(bp);
    // The fallback lies at ground height 0, whereas a model in the middle of a jump reports its
    // raised position.
    return view ? view->obj->position() : ScenePoint(bp.animal.position());
}

void BattleScene::WorldCleared() {
    // The units go before the pool, because each UnitView takes its two ids out of the pool as it
    // is destroyed.
    units_.clear();
    pool_.clear();
    effects_.Clear();
    items_.Clear();
    // The last MoveUnits may have left the scale at a catch-up pace as high as 8, which would
    // otherwise carry over.
    engine::Time::SetScale(1);
}

void BattleScene::AppendSamples() {
    BattlePlayers::ForEachUnit([this](const BattleAnimal& bp) {
        // A unit without a view records nothing; its track starts with the first sample that the
        // view's constructor gives it.
        if (UnitView* view = ViewOf(bp)) view->AppendSample(bp);
    });
    effects_.AppendSamples();
}

// Effects launched during a fast-forward have no view, so only the units have anything to restart.
void BattleScene::RestartSamples() {
    BattlePlayers::ForEachUnit([this](const BattleAnimal& bp) {
        if (UnitView* view = ViewOf(bp)) view->Restart(bp);
    });
}

void BattleScene::Pos() {
    effects_.Move();
    // The units must be placed before the camera, which reads the position that the local player's
    // view receives here.
    MoveUnits();
    BattlePlayers::ForEachUnit(BattlePlayers::CalcCao);
    MoveCamera();
}

void BattleScene::ItemPos() {
    items_.ItemPos([this](const BattleAnimal& taker, const std::string& effect) {
        // Going through Attach means that the arrival effect is also dropped in a fast-forward or
        // when the taker has no view.
        Attach(taker, kAttachPoint, effect);
    });
}

void BattleScene::MoveUnits() {
    // Animations and particles keep pace with the local player's view as it catches up.
    double time_scale = 1;
    // Each unit replays its own track at its own pace, but only the local player's is kept. It
    // stays 1 if that player has no view or fewer than two samples.
    BattlePlayers::ForEachUnit([&](BattleAnimal& bp) {
        UnitView* view = ViewOf(bp);
        const std::optional<double> pace = view ? view->Pos1(bp) : std::nullopt;
        if (pace && bp.is_local()) time_scale = *pace;
    });
    engine::Time::SetScale(static_cast<float>(time_scale));
}

void BattleScene::MoveCamera() {
    const UnitView* view = BattlePlayers::me ? ViewOf(*BattlePlayers::me) : nullptr;
    // With no local player, or none on show, the camera stays where it was last put.
    if (!view) return;
    const float distance = static_cast<float>(BattlePlayers::dis) / 10;
    MapManager& map = *LuaHelper::GetMapManager();
    map.SetCurCam(view->posobj->local_position());
    // Height and setback grow together, so the angle stays near 45 degrees: a dis of 100 gives a
    // distance of 10 and the offset (0, 10, -9.2).
    map.SetVCam({0, distance, kCameraLead - distance});
}

void BattleScene::ShakeCamera(float seconds) { LuaHelper::GetMapManager()->shake_cam(seconds); }

// Units.

UnitView& BattleScene::AddUnit(const BattleAnimal& bp) {
    // Without this, try_emplace would find the old entry for the guid and hand back the former
    // view instead of building a new one.
    RemoveUnit(bp);
    // The view is built inside its map node, so the reference stays good while other units come
    // and go.
    return units_.try_emplace(bp.animal.guid, bp, pool_).first->second;
}

void BattleScene::AddPlayer(const BattleAnimalPlayer& bp, const std::string& weapon, bool enemy_ring) {
    UnitView& view = AddUnit(bp);
    // An empty name leaves the model with the weapon part it came with.
    if (!weapon.empty()) view.model->change_static_part("weapon", weapon, "Bone001");
    view.AddShadow(1);
    if (enemy_ring) view.AddEnemyRing();
    view.AddCape();
    // Along with the role's model, rather than in the middle of play when the player first turns.
    ResourceManager::PrepareUnit(BattlePlayers::SnowmanModel(bp));
}

void BattleScene::AddMonster(const BattleAnimalMonster& bp) { AddUnit(bp).AddShadow(kCreatureShadowScale); }

void BattleScene::AddBoss(const BattleAnimalBoss& bp) { AddUnit(bp).AddBossRing(); }

void BattleScene::RemoveUnit(const BattleAnimal& bp) { units_.erase(bp.animal.guid); }

void BattleScene::RemoveEnemyRing(const BattleAnimalPlayer& bp) {
    if (UnitView* view = ViewOf(bp)) view->RemoveEnemyRing();
}

void BattleScene::UnitRevived(const BattleAnimal& bp) {
    if (UnitView* view = ViewOf(bp)) {
        // Restart leaves a single sample, which is too few to show motion. The second one lets the
        // next Pos pose the unit at once instead of waiting for another frame of the world.
        view->Restart(bp);
        view->AppendSample(bp);
    }
}

void BattleScene::JumpStarted(const BattleAnimal& bp) {
    if (UnitView* view = ViewOf(bp)) view->StartJump(bp);
}

void BattleScene::SetScale(const BattleAnimal& bp, double scale) {
    // The scale goes on posobj, the parent, so shadow, rings and snowman grow with the model. The
    // model's own scale is left to EnterSnowman and LeaveSnowman.
    if (UnitView* view = ViewOf(bp)) view->posobj->SetLocalScale(Vec3(static_cast<float>(scale)));
}

void BattleScene::SetAlpha(const BattleAnimal& bp, float alpha) {
    if (UnitView* view = ViewOf(bp)) view->set_alpha(alpha);
}

void BattleScene::SetCapeShown(const BattleAnimalPlayer& bp, const std::string& child, bool shown) {
    if (UnitView* view = ViewOf(bp)) view->SetCapeShown(child, shown);
}

void BattleScene::EnterSnowman(const BattleAnimalPlayer& bp, const std::string& model) {
    if (UnitView* view = ViewOf(bp)) view->EnterSnowman(model, bp.animal.r);
}

void BattleScene::LeaveSnowman(const BattleAnimalPlayer& bp) {
    if (UnitView* view = ViewOf(bp)) view->LeaveSnowman();
}

// A unit's model.

void BattleScene::PlayAction(const BattleAnimal& bp, int channel, const std::string& name, float speed) {
    // This reaches the unit's own model even while a snowman stands in for it; the snowman is
    // driven by PlaySnowmanAction.
    if (UnitView* view = ViewOf(bp)) view->model->action(channel, name, speed);
}

void BattleScene::PlaySnowmanAction(const BattleAnimalPlayer& bp, const std::string& name) {
    if (UnitView* view = ViewOf(bp); view && view->snowman) view->snowman->action(name);
}

void BattleScene::SetActionPaused(const BattleAnimal& bp, bool paused) {
    if (UnitView* view = ViewOf(bp)) paused ? view->model->pause_action() : view->model->continue_action();
}

void BattleScene::Flash(const BattleAnimal& bp) {
    if (UnitView* view = ViewOf(bp)) view->model->white();
}

void BattleScene::PlayVoice(const BattleAnimal& bp, const std::string& name) {
    const UnitView* view = ViewOf(bp);
    if (!view) return;
    // Bosses and players both take the other branch. Either way the sound is tied to the model's
    // object.
    if (bp.animal.type == unit_type::Monster) {
        view->model->play_monster_sound(name, *view->obj);
    } else {
        view->model->play_sound(name, *view->obj);
    }
}

// One-shots are dropped during a fast-forward, or minutes' worth of them would go off together at its end.

void BattleScene::Attach(const BattleAnimal& bp, const std::string& bone, const std::string& effect) {
    if (UnitView* view = ViewOf(bp); view && !BattlePlayers::jiasu) view->model->Attach(bone, effect, false);
}

void BattleScene::Attach1(const BattleAnimal& bp, const std::string& bone, const std::string& effect) {
    UnitView* view = ViewOf(bp);
    const Ref<Object> shown = view && !BattlePlayers::jiasu ? view->model->Attach1(bone, effect) : nullptr;
    // The effect takes the unit's scale on all three axes, so a unit of scale 1.5 gets an effect
    // of 1.5.
    if (shown) shown->SetLocalScale(Vec3(static_cast<float>(bp.get_scale())));
}

void BattleScene::ShowBuffEffect(const BattleAnimal& bp, const t_battle_buff& buff) {
    // The slot is the effect type, so a second buff of the same type replaces the effect of the
    // first, and hiding that type removes whichever effect is there.
    if (UnitView* view = ViewOf(bp)) view->Wear(buff.effect_type, buff.effect_bone, buff.effect);
}

void BattleScene::HideBuffEffect(const BattleAnimal& bp, int effect_type) {
    if (UnitView* view = ViewOf(bp)) view->TakeOff(effect_type);
}

void BattleScene::ShowChargeEffect(const BattleAnimalPlayer& bp, const std::string& effect, float speed) {
    if (UnitView* view = ViewOf(bp)) view->Wear(UnitView::kChargeSlot, kAttachPoint, effect, speed);
}

void BattleScene::HideChargeEffect(const BattleAnimalPlayer& bp) {
    if (UnitView* view = ViewOf(bp)) view->TakeOff(UnitView::kChargeSlot);
}

// Effects and items.

void BattleScene::RemoveEffect(const battle_effect& be) { effects_.Remove(be.effect.tid); }

void BattleScene::Disappear(const battle_effect& be, const std::string& name, bool in_the_air) {
    // A burst in the air takes its height from the effect's view, so it has to come before
    // RemoveEffect; after that it would appear near the ground. The effect itself is left in
    // place.
    effects_.Burst(be, name, in_the_air);
}

void BattleScene::AddItem(const battle_item& holder) { items_.Add(holder.item); }

// The item must have been added already, since the flight moves the object that AddItem made.
void BattleScene::ThrowItem(const battle_item& holder, WorldPoint from) { items_.Throw(holder.item, from); }

void BattleScene::RemoveItem(const battle_item& holder, const BattleAnimal* taker) {
    items_.Remove(holder.item, taker);
}

}  // namespace game
