#pragma once

#include "engine/scene/falling_body.h"
#include "engine/ui/progress_bar.h"
#include "physics/swing/chain_push.h"

namespace swing {

/// Answers the controls of the fixed-target sample: two launchers to aim and fire, and a ball to drop.
class IKSampleEventSet final : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "IKSampleEventSet";

    void StopRigidbody();
    void StartMLPSet(bool second);

    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override;

private:
    struct Launcher {
        Ref<MoveLPosSet> push;
        Ref<Object> turret;
        Ref<engine::ui::Slider> slider;
        Quat rest;
        bool fired = false;
    };

    void OnCreate() override;
    void OnUpdate() override;

    Launcher launchers_[2];
    Ref<engine::FallingBody> rig;
};

/// Puts an object that has fallen too far back where it began.
class Y_PosReset final : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Y_PosReset";

    float ReSetY = 0.1f;

    void Load(const Data& data) override { data.Read("ReSetY", ReSetY); }

private:
    void OnCreate() override;
    void OnFixedUpdate() override;

    Vec3 basePos;
    Quat baseRot;
};

/// Ends the program on Escape, and keeps the quit button in the bottom left corner.
class GameQuit final : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GameQuit";

    Ref<Object> btnObj;

    static void GameQuitSet();

    void Load(const Data& data) override { SettingsReader(data, object())("btnObj", btnObj); }
    void Remap(const CloneMap& map) override { map.Apply(btnObj); }

private:
    void OnUpdate() override;
};

}  // namespace swing
