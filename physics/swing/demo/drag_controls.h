#pragma once

#include "physics/swing/settings_support.h"

namespace swing {

/// A drag that acts every frame, by more the further the pointer is from where it went down.
class DragControl : public engine::Component {
protected:
    /// Call once a frame while the control is on.
    void FollowDrag();

    /// The drag's measure of a screen position.
    virtual Vec3 PointerValue(engine::Vec2 pixel) const = 0;
    virtual void Drag(const Vec3& travel) = 0;

private:
    bool mouseF = false;  ///< A drag is in progress...
    Vec3 oldMousePos;     ///< ...from here.
};

/// Dragging moves the camera: sideways for depth, up and down for height.
class CameraOperation final : public DragControl {
public:
    static constexpr std::string_view kTypeName = "CameraOperation";

    Vec3 MaxPosition;
    Vec3 MiniPosition;
    engine::Vec2 MouseSensibility{1};
    bool CameraModeF = false;

    void Load(const Data& data) override;

private:
    void OnUpdate() override;
    Vec3 PointerValue(engine::Vec2 pixel) const override;
    void Drag(const Vec3& travel) override;
};

/// Dragging spins an object by the angle that the drag would take the camera round a pivot.
class RotationTest final : public DragControl {
public:
    static constexpr std::string_view kTypeName = "RotationTest";

    Ref<Object> TargetObj;  ///< The pivot.
    Ref<Object> TestObj;    ///< What spins.
    float RotSpeed = 1;
    bool RotationTestF = true;

    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override { RemapAll(map, TargetObj, TestObj); }

private:
    void OnStart() override;
    void OnUpdate() override;
    Vec3 PointerValue(engine::Vec2 pixel) const override;
    void Drag(const Vec3& travel) override { RotationCameraSet(travel); }
    void RotationCameraSet(const Vec3& travel);
};

}  // namespace swing
