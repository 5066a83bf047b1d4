/*
 * Keeps a bone's spheres and their records in step with the settings, and lets the bone react to
 * hits. The records are components on the bone, not on the spheres. Edits pass through CheckEdit
 * to ReSetDeta, which rebuilds the set if SetSJCollider asks for it and otherwise just moves the
 * existing spheres. SJCObject forces a rebuild itself when spheres and records differ in number.
 * Each frame OnUpdate links the records to their spheres again and spends the hits left in them.
 */
#include "physics/swing/collider_set.h"

#include <algorithm>

#include "engine/core/log.h"

namespace swing {
namespace {

using engine::Log;

constexpr float kDefaultRadius = SmoothColliderClass::kDefaultRadius;
/// Worn by a sphere until a chain gathers it.
constexpr char kPlaceholderName[] = "Please click a ColliderAutoSetOn (SmoothJoint Component)";

template <class T>
void EraseAt(std::vector<T>& list, int index) {
    if (Reaches(list, index)) list.erase(list.begin() + index);
}

}  // namespace

const ColliderSet::Records* ColliderSet::SJCObject() {
    if (!SCCObjList) {
        Init();
        return nullptr;
    }
    if (record_count() != sphere_count()) {
        SetSJCollider = true;
        ReSetDeta();
    }
    if (record_count() == 0 && sphere_count() == 0) Init();
    return &*SCCObjList;
}

void ColliderSet::SJCNumber() {
    for (int i = 0; i < SJColliderNumber; ++i)
        NameSphere(i, fmt::format("{}_SJCollider_{}", object().name(), i));
}

void ColliderSet::CheckEdit() {
    if (!ParentObject) ParentObject = object();
    // A parent other than this object is not kept: ReParentSet makes fresh spheres under this one.
    if (ParentObject.get() != &object()) ReParentSet();
    EnforceSphereCount();
    ReSetDeta();
}

void ColliderSet::Load(const Data& data) {
    const SettingsReader read(data, object());
    read("SJColliderNumber", SJColliderNumber);
    EnforceSphereCount();
    // This first read resets the radii and centres, so the template's own come after it.
    SJCObject();
    read("Radius", Radius);
    read("Center", Center);
    read("CollisionAction", CollisionAction);
    read("AddImpact", AddImpact);
    // On a first load the spheres stand at the defaults from Init. Their number already matches,
    // so this moves them to the loaded centres and copies the radii without a rebuild.
    CheckEdit();
}

void ColliderSet::EnforceSphereCount() {
    if (SJColliderNumber >= 1) return;
    Log::Info("SJColliderNumber Range: 1 ~");
    SJColliderNumber = 1;
}

void ColliderSet::Remap(const CloneMap& map) { RemapAll(map, ParentObject, CTransform, SCCObjList); }

void ColliderSet::OnUpdate() {
    for (int i = 0; i < record_count(); ++i) {
        const Ref<SmoothColliderClass> record = RecordAt(i);
        if (!record) continue;
        if (const Ref<Object> sphere = SphereAt(i)) record->SJCCTransform(*sphere);
        CollisionActionSet(*record);
    }
    // Left until after the loop, so that each record's reaction measures the bone's travel from
    // the same earlier position.
    if (!engine::NearlyEqual(oldPos, object().position())) oldPos = object().position();
}

void ColliderSet::Init() {
    SetSJCollider = false;
    // The lower bound keeps a negative count from turning into a huge size.
    Radius.assign(std::max(SJColliderNumber, 0), kDefaultRadius);
    Center.assign(Radius.size(), {});
    oldPos = object().position();
    if (!CTransform) CTransform.emplace();
    if (SCCObjList) return;
    // The list must exist before the spheres are made, because colliderAddSet adds records only if
    // it does.
    SCCObjList.emplace();
    colliderAddSet(false, 0);
}

void ColliderSet::colliderAddSet(bool append, int start) {
    ReSetRadius();
    ReSetCenter();
    // Appending to 3 spheres for a count of 5 makes spheres 3 and 4, with records numbered 0 and
    // 1.
    const int first = append ? start : 0;
    for (int i = first; i < SJColliderNumber; ++i) {
        Object& sphere = Object::Create(kPlaceholderName, ParentObject ? ParentObject : object());
        sphere.SetLocalPosition(Center[i]);
        CTransform->emplace_back(sphere);
        // Record numbers restart with each batch.
        if (SCCObjList) AddRecord(i - first, sphere_count() - 1);
    }
    Log::Info("Add a SmoothCollider: Total {}", sphere_count());
}

void ColliderSet::AddRecord(int number, int sphere) {
    auto& record = object().AddComponent<SmoothColliderClass>();
    record.ThisNumber = number;
    if (SphereAt(sphere)) record.SJCCTransform(*SphereAt(sphere));
    if (Reaches(Radius, sphere)) record.ThisRadius = Radius[sphere];
    SCCObjList->emplace_back(record);
}

void ColliderSet::classAddSet() {
    for (int i = 0, lacking = sphere_count() - record_count(); i < lacking; ++i) AddRecord(i, i);
}

void ColliderSet::ReSetDeta() {
    ReSetRadius();
    ReSetCenter();
    // The request is cleared as it is read, so it rebuilds once. A changed SJColliderNumber alone
    // adds no spheres. PlaceSpheres waits for equal counts because it indexes Center and Radius by
    // sphere.
    if (std::exchange(SetSJCollider, false)) {
        Rebuild();
    } else if (sphere_count() == SJColliderNumber) {
        PlaceSpheres();
    }
}

// Growing fills in the default radius and shrinking drops the tail; the other entries keep their
// values.
void ColliderSet::ReSetRadius() { Radius.resize(std::max(SJColliderNumber, 1), kDefaultRadius); }

void ColliderSet::ReSetCenter() { Center.resize(std::max(SJColliderNumber, 1)); }

void ColliderSet::ReParentSet() {
    ParentObject = object();
    if (!CTransform) return Init();
    CTransform.emplace();
    SCCObjList.emplace();
    colliderAddSet(false, 0);
}

void ColliderSet::PlaceSpheres() {
    for (int i = 0; i < sphere_count(); ++i) {
        const Ref<Object> sphere = SphereAt(i);
        if (!sphere) continue;
        sphere->SetLocalPosition(Center[i]);
        if (const Ref<SmoothColliderClass> record = RecordAt(i)) {
            record->SJCCTransform(*sphere);
            record->ThisRadius = Radius[i];
        }
    }
}

void ColliderSet::Rebuild() {
    if (sphere_count() == 0) Init();
    DropLostSpheres();
    for (int i = 0; i < sphere_count(); ++i) {
        if (!SphereAt(i)) continue;
        NameSphere(i, kPlaceholderName);
        Log::Info("Please click a ColliderAutoSetOn after setting (SmoothJoint Component)");
    }
    if (SCCObjList) RemoveMissing(*SCCObjList);

    // Two lost spheres end up here: dropping entry 0 moves the other into its place, where the
    // loop passes it by, and one missing entry is left. The set then starts again with a new
    // sphere.
    if (sphere_count() == 1 && !SphereAt(0)) {
        CTransform.emplace();
        SCCObjList.emplace();
        colliderAddSet(false, 0);
        Radius[0] = kDefaultRadius;
        Center[0] = {};
        Log::Info("SmoothCollider Null All");
    }
    if (sphere_count() < SJColliderNumber) colliderAddSet(true, sphere_count());
    if (SCCObjList && record_count() < SJColliderNumber) classAddSet();
}

void ColliderSet::DropLostSpheres() {
    // As in RemoveMissing, the entry after a dropped one waits for the next rebuild.
    for (int i = 0; i < sphere_count(); ++i) {
        if (SphereAt(i)) continue;
        // Sphere, radius and centre go together, so that entry i stays the same sphere in each
        // list. Rebuild prunes the records separately.
        EraseAt(*CTransform, i);
        EraseAt(Radius, i);
        EraseAt(Center, i);
        if (SJColliderNumber > 1) --SJColliderNumber;
    }
}

void ColliderSet::NameSphere(int i, const std::string& name) {
    if (!SphereAt(i)) return;
    SphereAt(i)->SetName(name);
    if (RecordAt(i) && RecordAt(i)->ThisTransform) RecordAt(i)->ThisTransform->SetName(name);
}

void ColliderSet::CollisionActionSet(SmoothColliderClass& record) {
    if (!CollisionAction || IsZero(record.ThisHitVec)) return;
    Object& bone = object();
    // A push of 0.2 with AddImpact at 0.5 moves the bone 0.1 the opposite way. The travel below
    // includes this step.
    bone.SetPosition(bone.position() - record.ThisHitVec * AddImpact);
    const Vec3 travel = Normalized(bone.position() - oldPos);
    if (!IsZero(travel))
        bone.SetRotation(bone.rotation() * engine::FromToRotation(travel, -record.ThisHitVec));
    // Clearing the push makes each hit count once; otherwise the bone would go on moving every
    // frame.
    record.ThisHitVec = {};
}

// Null stands both for an index past the end and for a sphere that is gone. An unset list counts
// as 0 entries, so it is not dereferenced.
Ref<Object> ColliderSet::SphereAt(int i) const { return i < sphere_count() ? (*CTransform)[i] : nullptr; }

Ref<SmoothColliderClass> ColliderSet::RecordAt(int i) const {
    return i < record_count() ? (*SCCObjList)[i] : nullptr;
}

}  // namespace swing
