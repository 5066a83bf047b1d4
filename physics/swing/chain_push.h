#pragma once

#include "physics/swing/chain_catch.h"

namespace swing {

/// Shoots a chain out along a vector and reels it back in. The chain swings only while it is out.
class ChainPush : public engine::Component {
public:
    bool ChildAutoSetOn = false;  ///< One-shot: fills JointObj from RootObj.
    Ref<Object> RootObj;
    Objects JointObj;
    Ref<SmoothJoint> SmoothJointObj;
    Ref<SmoothJointCatch> SJCatchObj;
    bool StartMPS = false;   ///< Out, or back.
    bool MovePower = false;  ///< Joints further along move more.
    Vec3 MoveVec;
    float ShotMoveSpeed = 0.2f;  ///< Per fixed step.
    float ReturnMoveSpeed = 0.005f;
    float EndRange = 1;

    void ChildAutoSet();

    void Load(const Data& data) override;
    void Validate() override { ChildAutoSet(); }
    void Remap(const CloneMap& map) override { RemapAll(map, RootObj, JointObj, SmoothJointObj, SJCatchObj); }

protected:
    ChainPush() = default;

private:
    enum class Blend { kStop, kIn, kOut };

    void OnCreate() override { Init(); }
    void OnUpdate() override;

    void Init();
    void MoveObjSet(bool push);
    void PoseJoint(int j, bool push);
    void SJDataSet(Blend mode);

    std::vector<Vec3> basePos;
    std::vector<Quat> baseRot;
    float fpsTime = 1;
    float vecData = 0;   ///< How far out the chain is, up to EndRange.
    float powd = 0;      ///< One joint's share of the chain.
    float movRes = 0;    ///< The solver's own resistance.
    float sjvpd = 0;     ///< How much of its own resistance and gravity the solver has now.
    float gravity = 0;   ///< The solver's own gravity.
    bool setSJ = false;  ///< The push has stopped growing.
    bool hitIK = false;  ///< The last fixed target has its joint in range.
};

class MoveLPosSet final : public ChainPush {
public:
    static constexpr std::string_view kTypeName = "MoveLPosSet";
};

class MoveLPosSet_j final : public ChainPush {
public:
    static constexpr std::string_view kTypeName = "MoveLPosSet_j";
};

}  // namespace swing
