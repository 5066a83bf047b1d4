#pragma once

#include <string>
#include <string_view>

#include "physics/swing/swing_math.h"

namespace swing {

/// One sphere that chains keep out of, and what they last did to it. A collider set makes these.
class SmoothColliderClass : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SmoothColliderClass";
    static constexpr float kDefaultRadius = 0.3f;

    std::string SCOName = "name";
    int ThisNumber = 0;
    int ThisHitNumber = -1;  ///< The joint whose segment holds this sphere's impact.
    float ThisRadius = kDefaultRadius;
    Ref<Object> ThisTransform;  ///< Its position is the centre.
    Vec3 ThisHitNormal;         ///< The current impact.
    Vec3 ThisCNormal;           ///< From the centre to the last contact point.
    Vec3 ThisHitVec;            ///< The push of the last hit, until the set reacts to it.

    int SJCCNumber() const { return ThisNumber; }
    void SJCCNumber(int number) { ThisNumber = number; }
    const Ref<Object>& SJCCTransform() const { return ThisTransform; }
    void SJCCTransform(Object& sphere) {
        ThisTransform = sphere;
        SCOName = sphere.name();
    }
    float SJCCRadius() const { return ThisRadius; }
    void SJCCRadius(float radius) { ThisRadius = radius; }
    const Vec3& SJCCNormal() const { return ThisHitNormal; }
    void SJCCNormal(const Vec3& normal) { ThisHitNormal = normal; }
    int SJCCHitNumber() const { return ThisHitNumber; }
    void SJCCHitNumber(int joint) { ThisHitNumber = joint; }
    const Vec3& SJCCCNormal() const { return ThisCNormal; }
    void SJCCCNormal(const Vec3& normal) { ThisCNormal = normal; }
    const Vec3& SJCCHitVec() const { return ThisHitVec; }
    void SJCCHitVec(const Vec3& push) { ThisHitVec = push; }

    void Remap(const CloneMap& map) override { map.Apply(ThisTransform); }
};

}  // namespace swing
