/*
 * Puts role models and effects under the resource manager's UnitRoot and takes them away again.
 * Models are made by Model::Enter, which arms and places them and hides the weapon bone;
 * WeaponShow brings the weapon out later, and has to be called again for models that were not idle
 * yet. The deployed role, the show role and the panels' roles are kept apart, so each group is
 * removed on its own. What the player wears is read at the time of the call.
 */
#include "game/lobby/hall/hall_scene.h"

#include "engine/core/log.h"
#include "game/battle_view/models/unit.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"
#include "game/shell/lua_helper.h"
#include "game/shell/resource_manager.h"
#include "game/shell/timer_manager.h"

namespace game {
namespace {

/// Indexes of `player_t::fashion_on`, and the values of `t_fashion::type`.
enum FashionSlot { kSnowballSlot = 1, kChargeSlot = 2, kWeaponSlot = 3 };

constexpr const char* kWeaponBone = "Bone001";
constexpr const char* kPlainWeapon = "rx_shp002_show";
constexpr float kIdleSecondsBeforeWeapon = 0.2f;
constexpr size_t kGreetingVoice = 1;
constexpr Vec3 kSnowballPosition{1, 0.7f, 0};

// The effect starts a second before the model, and so plays on for about two seconds around it.
constexpr float kShowEffectSeconds = 3;
constexpr float kShowDelay = 1;
constexpr const char* kShowTimer = "HallScene";

// Null if the slot lies beyond the player's list or holds 0, which marks it empty.
const t_fashion* Worn(FashionSlot slot) {
    const auto& worn = self::player->fashion_on();
    return slot < worn.size() && worn[slot] != 0 ? Config::get_t_fashion(worn[slot]) : nullptr;
}

const t_role* DeployedRole() {
    const self::RolePtr record = self::get_role(self::player->role_on());
    return record ? Config::get_t_role(record->template_id()) : nullptr;
}

void PutInScene(Object& object) {
    object.SetParent(LuaHelper::GetResManager()->UnitRoot());
    object.SetLocalScale(Vec3(1));
}

Object& AddEffect(const std::string& name) {
    Object& effect = LuaHelper::GetResManager()->CreateEffect(name, false);
    PutInScene(effect);
    return effect;
}

}  // namespace

HallScene::Model HallScene::Model::Enter(const t_role& role, const Vec3& position, const Vec3& rotation) {
    Model model;
    model.object_ = ResourceManager::CreateUnit(role.res, true);
    // Arm runs before weapon_ is set, so it takes the bone for visible and finds it by name. The
    // bone is hidden only afterwards.
    model.Arm();
    PutInScene(*model.object_);
    model.object_->SetLocalPosition(position);
    model.object_->SetLocalEulerAngles(rotation);

    unit& body = model.object_->Get<unit>();
    model.weapon_ = body.get_bone(kWeaponBone);
    if (model.weapon_) model.weapon_->SetActive(false);
    body.action("start");
    return model;
}

void HallScene::Model::Arm() const {
    if (!object_) return;
    // A hidden bone cannot be found by name.
    const bool hidden = weapon_ && !weapon_->active();
    if (hidden) weapon_->SetActive(true);
    const t_fashion* weapon = Worn(kWeaponSlot);
    // Without a weapon fashion the plain weapon goes on, so taking a fashion off also works
    // through here.
    object_->Get<unit>().change_static_part("weapon", weapon ? weapon->show : kPlainWeapon, kWeaponBone);
    if (hidden) weapon_->SetActive(false);
}

void HallScene::Model::Greet(const t_role& role) const {
    // The greeting is the entry at index 1, so a role needs at least two voices to speak.
    if (object_ && role.yy.size() > kGreetingVoice)
        object_->Get<unit>().play_sound(role.yy[kGreetingVoice], *object_);
}

void HallScene::Model::RevealWeaponIfIdle() const {
    if (weapon_ && object_->Get<unit>().can_tiox(kIdleSecondsBeforeWeapon)) weapon_->SetActive(true);
}

void HallScene::Model::Remove() {
    // The Refs are not cleared, so later calls rely on a Ref to a destroyed object testing false.
    if (object_) object_->Destroy();
}

// Drops the references without destroying anything, so it suits a scene whose models are already
// gone.
void HallScene::Init() {
    role_unit_ = role_show_unit_ = {};
    role_id_ = role_temp = 0;
    r_ = kRestingYaw;
    show_fashion_.clear();
    ui_role_units.clear();
}

void HallScene::AddRole(const t_role* role) {
    if (!role) role = DeployedRole();
    if (!role) return engine::Log::Error("The player's deployed role is unknown");
    // The early returns come before RemoveRole, so the model that stands there stays, with the yaw
    // it was turned to.
    if (role->id == role_id_) return;
    RemoveRole();
    role_unit_ = Model::Enter(*role, {}, {0, r_, 0});
    role_unit_.Greet(*role);
    role_id_ = role->id;
}

void HallScene::RemoveRole() {
    role_unit_.Remove();
    role_id_ = 0;
    r_ = kRestingYaw;
}

void HallScene::Roll(float delta) {
    if (!role_unit_.object()) return;
    // Dragging by 10 from rest turns the yaw from -45 to -55.
    r_ -= delta;
    role_unit_.object()->SetLocalEulerAngles({0, r_, 0});
}

void HallScene::AddFashion() {
    RemoveFashion();
    // The weapon slot is left out, since Model::Arm puts the weapon on the model itself.
    for (const FashionSlot slot : {kSnowballSlot, kChargeSlot}) {
        const t_fashion* fashion = Worn(slot);
        if (!fashion) continue;
        Object& effect = AddEffect(fashion->show);
        if (fashion->type == kSnowballSlot) effect.SetLocalPosition(kSnowballPosition);
        if (fashion->type == kChargeSlot) effect.SetLocalPosition({});
        show_fashion_.emplace_back(effect);
    }
}

void HallScene::RemoveFashion() {
    for (const Ref<Object>& effect : std::exchange(show_fashion_, {})) {
        if (effect) effect->Destroy();
    }
}

void HallScene::AddUIRole(int id, const Vec3& position, const Vec3& rotation) {
    role_temp = id;
    // Models add up until RemoveUIRole, even for the same id.
    if (const t_role* role = Config::get_t_role(id))
        ui_role_units.push_back(Model::Enter(*role, position, rotation));
}

void HallScene::RemoveUIRole() {
    for (Model& model : ui_role_units) model.Remove();
    ui_role_units.clear();
}

void HallScene::AddShowRole(int id) {
    // Comes first, so that a second request within the delay cancels the first one's timer, and an
    // unknown id still clears the old model.
    RemoveShowRole();
    role_temp = id;
    if (!Config::get_t_role(id)) return;
    Object& effect = AddEffect("Unit_createCharacter");
    effect.SetLocalPosition(kShowPosition);
    effect.SetLocalEulerAngles({});
    effect.DestroyAfter(kShowEffectSeconds);
    LuaHelper::GetTimerManager()->AddTimer(kShowTimer, {this, &HallScene::ShowRole}, kShowDelay);
}

void HallScene::ShowRole() {
    const t_role* role = Config::get_t_role(role_temp);
    if (!role) return;
    role_show_unit_.Remove();
    role_show_unit_ = Model::Enter(*role, kShowPosition, {0, kRestingYaw, 0});
    role_show_unit_.Greet(*role);
}

void HallScene::RemoveShowRole() {
    // The entrance effect is left alone; it goes by itself after kShowEffectSeconds.
    LuaHelper::GetTimerManager()->RemoveTimer(kShowTimer);
    role_show_unit_.Remove();
}

void HallScene::WeaponShow() {
    role_unit_.RevealWeaponIfIdle();
    role_show_unit_.RevealWeaponIfIdle();
    for (const Model& model : ui_role_units) model.RevealWeaponIfIdle();
}

}  // namespace game
