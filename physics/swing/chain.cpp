#include "physics/swing/chain.h"

namespace swing {

void Chain::OnUpdate() {
    if (joints_.size() != JointObj.size()) return;
    if (!IsZero(AddSpring) && HasJoint(0)) {
        if (HasFixedTargets()) EngageTargetSpring();
        moveData = JointPosition(0) - sptOldPos;
    }
    if (HasFixedTargets()) VectorIKSet();
}

void Chain::OnLateUpdate() {
    if (joints_.size() != JointObj.size()) return;
    MeasureFrame(fpsTime);
    load = Clamp01(1 / fpsTime);

    const float cap = joint_cap();
    for (int i = 0; i < joint_count() && static_cast<float>(i) < cap; ++i) {
        const bool has_child = i + 1 < joint_count();
        if (!HasJoint(i) || (has_child && !HasJoint(i + 1))) return;
        JointState& joint = joints_[i];
        if (has_child && static_cast<float>(i + 1) < cap) {
            joint.TargeLength = glm::distance(JointPosition(i), JointPosition(i + 1));
        }
        EDataSet(i);
        if (TwistRestoreX || TwistRestoreY || TwistRestoreZ) TwistRestoreSet(i);
        if (!engine::NearlyEqual(joint.COPos, JointPosition(i))) joint.COPos = JointPosition(i);
    }
}

void SmoothJoint::Load(const Data& data) {
    Chain::Load(data);
    const SettingsReader read(data, object());
    read("m_height_root", m_height_root);
    read("m_lenght", m_lenght);
}

void SmoothJoint::Remap(const CloneMap& map) {
    Chain::Remap(map);
    map.Apply(m_height_root);
}

std::optional<float> SmoothJoint::floor_height() const {
    constexpr float kClearance = 0.1f;
    if (!m_height_root) return std::nullopt;
    return m_height_root->position().y + kClearance;
}

}  // namespace swing
