/*
 * Builds and dresses the scene objects of one unit: posobj carries place and scale, and the model
 * below it carries the facing. Shadow, rings and snowman hang on posobj, so neither turning nor
 * shrinking the model affects them. Worn effects are kept by slot with all that is needed to
 * attach them later. The view enters both objects in the pool and takes them out when it is
 * destroyed.
 */
#include "game/battle_view/scene/unit_view.h"

#include "engine/core/log.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/models/offscreen_effect.h"
#include "game/battle_view/models/optional_content.h"
#include "game/battle_view/models/pooled_effects.h"
#include "game/data/self.h"
#include "game/data/tables/role_tables.h"
#include "game/shell/resource_manager.h"
#include "physics/swing/chain.h"

namespace game {
namespace {

/// Too small to see. The model stays active, so that its scripts run on.
constexpr float kTuckedAway = 0.01f;
constexpr Vec3 kEnemyRingPlace(0, 0.7f, 0);

// How the cape's template expects to hang on the neck.
constexpr float kCapeScale = 0.01f;
constexpr Vec3 kCapePlace(-0.0001594843f, -0.0001729443f, -0.000126339f);
constexpr Vec3 kCapeAngles(-25.3652f, -52.51395f, -20.29324f);

/// A model that cannot be made stands there unseen.
Object& CreateModel(const std::string& name) {
    Object* model = OrNothing([&] { return &ResourceManager::CreateUnit(name, false); });
    return model ? *model : Object::Create(name);
}

Ref<Object> HangEffect(const std::string& name, Object& parent, const Vec3& position = {}, float scale = 1) {
    const Ref<Object> effect = TakeEffect(name);
    if (effect) Place(*effect, parent, position, 0, scale);
    return effect;
}

}  // namespace

UnitView::UnitView(const BattleAnimal& bp, bobjpool& pool)
    : posobj(Object::Create("unit_" + bp.animal.guid)),
      obj(CreateModel(bp.t_role->res)),
      model(obj->GetOrAddComponent<unit>()),
      objid(pool.add(obj)),
      posobjid(pool.add(posobj)),
      pool_(pool) {
    Place(*posobj, UnitRoot());
    Place(*obj, posobj, {}, YawOf(bp.animal.r));
    // This starts the track and moves posobj from the root to the unit's point.
    Restart(bp);
}

UnitView::~UnitView() {
    // The ids are given up before the objects go, so the pool does not keep entries for destroyed
    // ones.
    pool_.remove(objid);
    pool_.remove(posobjid);
    if (posobj) posobj->Destroy();
}

void UnitView::AddShadow(float scale) {
    shadow_res = HangEffect("chr_showed_obj", *posobj, {}, scale);
    RefreshShadow();
}

void UnitView::RefreshShadow() const {
    // Only quality 0 shows the shadow. The object is kept otherwise, so a change of quality just
    // needs another call.
    if (shadow_res) shadow_res->SetActive(self::quality == 0);
}

void UnitView::AddEnemyRing() { ring_res = HangEffect("EnemyMark", *posobj, kEnemyRingPlace); }

void UnitView::RemoveEnemyRing() {
    if (ring_res) ring_res->Destroy();
}

void UnitView::AddBossRing() { HangEffect("Boss_CollisionRange", *posobj); }

void UnitView::AddCape() {
    const Ref<Object> neck = model->get_bone("Bip001 Neck");
    // The cape then stays empty, and SetCapeShown does nothing.
    if (!neck) return engine::Log::Warning("{} has no neck to hang a cape on", obj->name());
    pf_res = CreateModel("pf");
    Place(*pf_res, neck, kCapePlace, 0, kCapeScale);
    pf_res->SetLocalEulerAngles(kCapeAngles);
    if (const auto chain = pf_res->GetComponent<swing::SmoothJoint>()) chain->m_height_root = obj;
}

void UnitView::SetCapeShown(const std::string& child, bool shown) {
    if (const Ref<Object> cloth = pf_res ? pf_res->Find(child) : nullptr) cloth->SetActive(shown);
}

void UnitView::set_alpha(float a) {
    if (alpha == a) return;
    alpha = a;
    model->set_alpha(a);
    if (snowman) snowman->set_alpha(a);
    // Partial values leave the trimmings as they are: going from 1 to 0.5 keeps them, 0 hides
    // them, and they return only at 1.
    if (a != 0 && a != 1) return;
    for (const Ref<Object>& trimming : {shadow_res, ring_res, pf_res}) {
        if (trimming) trimming->SetActive(a == 1);
    }
}

void UnitView::EnterSnowman(const std::string& name, int heading) {
    // Entering twice replaces the first snowman instead of leaving two under posobj.
    RemoveSnowman();
    Object& body = CreateModel(name);
    Place(body, posobj, {}, YawOf(heading));
    snowman = body.GetOrAddComponent<unit>();
    model->pause_action();
    obj->SetLocalScale(Vec3(kTuckedAway));
}

void UnitView::LeaveSnowman() {
    if (!snowman) return;
    RemoveSnowman();
    // Full size must be back before the loop, which divides by the world scale of each effect.
    obj->SetLocalScale(Vec3(1));
    model->continue_action();
    // An effect hung on the tiny model would now grow a hundredfold with it.
    for (const Ref<objyh>& effect : obj->GetComponentsInChildren<objyh>(engine::Search::kAll)) {
        Object& root = effect->object();
        // This brings the world scale to 1: an effect with local scale 100 and world scale 200
        // gets 0.5.
        root.SetLocalScale(root.local_scale() / root.world_scale());
    }
}

void UnitView::RemoveSnowman() {
    // Forgetting the alpha lets the next set_alpha through even if its value is unchanged, so that
    // a new snowman receives it too.
    alpha.reset();
    if (snowman) snowman->object().Destroy();
}

void UnitView::Wear(int slot, const std::string& bone, const std::string& effect, float speed) {
    // The old effect has to be released first, as the assignment below would overwrite the only
    // record of its object.
    TakeOff(slot);
    WornEffect& worn = worn_[slot] = {.bone = bone, .name = effect, .speed = speed};
    // In a fast-forward the effect is only noted, and Restart attaches it afterwards.
    if (!BattlePlayers::jiasu) PutOn(worn);
}

void UnitView::PutOn(WornEffect& worn) {
    // Restart runs this over every slot, so an effect already attached must not be attached again.
    if (!worn.obj) worn.obj = model->Attach(worn.bone, worn.name, true, worn.speed);
}

void UnitView::TakeOff(int slot) {
    if (const auto node = worn_.extract(slot)) ReleaseEffect(node.mapped().obj);
}

}  // namespace game
