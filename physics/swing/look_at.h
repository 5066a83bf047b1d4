#pragma once

#include "physics/swing/settings_support.h"

namespace engine {
class Camera;
}

namespace swing {

/// Turns a head, on top of its animation, to look at a target, and lets go when the target passes behind.
class LookAt : public engine::Component, public AngleLimits {
public:
    Ref<Object> RootObj;  ///< The character.
    Ref<engine::Camera> CameraObj;
    Ref<Object> CenterObj;     ///< The head.
    Ref<Object> CenterObjGol;  ///< A marker straight in front of it.
    /// These get the head's local rotation too. Without the list nothing runs.
    OptionalList<Ref<Object>> OperationObj;
    Ref<Object> LookTargetObj;
    bool TargetLook = true;
    float LookRotSpeed = 0.01f;
    float AddRoll = 1;      ///< Scales the turn.
    bool FreeRoll = false;  ///< No easing.
    bool ResetRoll = true;  ///< Otherwise the head stays turned while the target is behind on the same side.
    bool RateDecline = true;  ///< Eases more slowly the nearer the target is to straight ahead.
    Vec3 OffsetTarget;

    /// Starts a new easing from the current turn.
    void ReHeadRotationSet();

    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override;

protected:
    LookAt() = default;

private:
    void OnCreate() override { Init(); }
    void OnLateUpdate() override;
    /// Before the chains that hang from the head.
    int update_order() const override { return -1; }

    void Init();
    Vec3 EyePoint() const;
    void TargetPosSet(const Vec3& eye);
    Vec3 WantedTurn(const Vec3& eye);
    void AdvanceEasing(const Vec3& eye);

    Vec3 oldEyeTgt;
    Vec3 oldPvd;           ///< The last turn measured.
    float headrotAng = 0;  ///< The easing's progress...
    Quat OldRA;            ///< ...from this turn.
    Quat ctrqd;            ///< The current turn.
    Quat OldAng;           ///< The head's rest rotation.
    float outDot = 0;      ///< The side on which the target went behind.
    float fpsTime = 1;
};

class TargetLookSet final : public LookAt {
public:
    static constexpr std::string_view kTypeName = "TargetLookSet";
};

class TargetLookSet_j final : public LookAt {
public:
    static constexpr std::string_view kTypeName = "TargetLookSet_j";
};

}  // namespace swing
