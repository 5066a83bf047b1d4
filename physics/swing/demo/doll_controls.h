#pragma once

#include <string>

#include "engine/scene/animator.h"
#include "engine/ui/label.h"
#include "physics/swing/chain.h"
#include "physics/swing/demo/drag_controls.h"
#include "physics/swing/look_at.h"

namespace swing {

/// Gathers the chains of some objects under a name.
class DemoDataSet final : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "DemoDataSet";

    Objects DataComponent;
    std::string EffectName;
    std::vector<Ref<SmoothJoint>> sjClass;

    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override { RemapAll(map, DataComponent); }

private:
    void OnCreate() override { sjClass = ComponentsOn<SmoothJoint>(DataComponent); }
};

/// Answers the doll scene's buttons, and has the doll glance at the camera now and then.
class DemoButtonSet final : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "DemoButtonSet";

    Ref<Object> AnimatorObject;  ///< The doll.
    Ref<Object> LookTarget;
    Ref<TargetLookSet> TLSObject;

    void AnimatorSet(const std::string& button);
    void WindEffectSet(bool on);
    void LookEventSet(bool on);
    void StopLE(bool on);
    void EyesAnimatorSet();

    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override { RemapAll(map, AnimatorObject, LookTarget, TLSObject); }

private:
    void OnStart() override;
    void OnUpdate() override;

    void FindInfoText();
    void FindCamera();
    void FindHeadController();
    void FindWindChains();
    void SetDragMode(bool move_camera, const char* hint);

    bool LookMode = false;  ///< Glancing at the camera.
    bool windOnOff = false;
    std::string animMode;  ///< The last animation button.
    float expression = 0;  ///< A draw from 0 to 10, renewed every few seconds...
    double timeData = 0;   ///< ...last at this real time.
    Vec3 oldLookPos;

    Ref<engine::Animator> animator;
    Ref<engine::ui::Label> infoText;
    Ref<Object> camTra;
    Ref<CameraOperation> CamOpe;
    Ref<RotationTest> RotTes;
    Ref<TargetLookSet> targetlS;
    std::vector<Ref<SmoothJoint>> sjWco;  ///< The chains that the wind blows.
};

}  // namespace swing
