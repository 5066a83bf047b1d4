#pragma once

#include "physics/swing/collider_record.h"
#include "physics/swing/settings_support.h"

namespace swing {

/// Spheres on a bone: one child object and one record for each. Entry i of every list is the same sphere.
class ColliderSet : public engine::Component {
public:
    using Records = std::vector<Ref<SmoothColliderClass>>;

    bool SetSJCollider = false;  ///< Asks the next refresh to rebuild the set.
    int SJColliderNumber = 1;
    Ref<Object> ParentObject;
    std::vector<float> Radius{SmoothColliderClass::kDefaultRadius};
    std::vector<Vec3> Center{Vec3()};
    bool CollisionAction = false;  ///< The bone gives way to the chains that hit it.
    float AddImpact = 0.5f;
    OptionalList<Ref<Object>> CTransform;
    OptionalList<Ref<SmoothColliderClass>> SCCObjList;

    /// The records, refreshed. The very first read sets the spheres up, with default radii, and answers none.
    const Records* SJCObject();
    /// Names the spheres after the set's object.
    void SJCNumber();
    /// To be called after changing a setting.
    void CheckEdit();

    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override;

protected:
    ColliderSet() = default;

private:
    void OnUpdate() override;

    void Init();
    void EnforceSphereCount();
    void colliderAddSet(bool append, int start);
    void AddRecord(int number, int sphere);
    void classAddSet();
    void ReSetDeta();
    void ReSetRadius();
    void ReSetCenter();
    void ReParentSet();
    void PlaceSpheres();
    void Rebuild();
    void DropLostSpheres();
    void NameSphere(int i, const std::string& name);
    void CollisionActionSet(SmoothColliderClass& record);

    Ref<Object> SphereAt(int i) const;
    Ref<SmoothColliderClass> RecordAt(int i) const;
    int sphere_count() const { return static_cast<int>(OrEmpty(CTransform).size()); }
    int record_count() const { return static_cast<int>(OrEmpty(SCCObjList).size()); }

    Vec3 oldPos;
};

class SmoothColliderObj final : public ColliderSet {
public:
    static constexpr std::string_view kTypeName = "SmoothColliderObj";
};

/// The same set under another name, which chains do not gather.
class SmoothColliderObj_j final : public ColliderSet {
public:
    static constexpr std::string_view kTypeName = "SmoothColliderObj_j";
};

}  // namespace swing
