#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/ui/listener.h"
#include "game/shell/engine_names.h"

namespace engine::ui {
class Panel;
class Sprite;
}  // namespace engine::ui

namespace game {

struct s_message;

/// An on-screen stick. It sends nothing: the battle finds it in `Joy`, by its object's name, and reads it
/// once a frame. That name is also its role: "move", "attack" or "jskill" (the picked-up skill).
///
/// On a desktop the attack stick takes clicks anywhere, and so does the skill stick while its skill is armed;
/// both then aim from the middle of the screen, where the player stands.
class Joystick : public Component, public engine::ui::PointerHandler {
public:
    static constexpr std::string_view kTypeName = "Joystick";

    /// Also called for keys, with no pointer: the axis then stays as it was.
    void OnPress(bool down) override;
    void OnDrag(Vec2 delta) override;

    bool IsHolding() const { return isHolding; }
    /// Pressed and not yet dragged.
    bool IsStart() const { return isStart; }
    /// The pointer is, or was let go, on the cancel zone.
    bool IsCancel() const { return isCancel; }
    /// The knob's offset in radii. It keeps its last value after a release.
    Vec2 GetPos() const { return joystickAxis; }
    /// The axis's direction, anticlockwise from +x and never negative.
    float Axis2Angle(bool in_degrees) const;

    /// In any mode but 0 the stick is a plain button: only its flags follow the pointer.
    int Mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    /// A forbidden stick lets go, and ignores the pointer.
    void setForBid(bool forbid);
    void Lighting(float alpha);

    void Load(const engine::Data& data) override;
    void Remap(const engine::CloneMap& map) override;

private:
    enum class Role { kOther, kMove, kAttack, kSkill };

    void OnCreate() override { Init(); }
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    void Init();
    void SetBoxCollider();
    void Press();
    void Release();
    void Rest();
    void MoveTowards(Vec2 point);
    void CalculateJoystickAxis();

    // The desktop.
    void TakeMouse();
    void SetParked(bool parked);
    void MobileKeyBoardEvent_1(const s_message& message);

    // From the template.
    int radius = 100;
    int tradius = 30;  ///< With `inner`, the knob stops this far inside the rim.
    bool inner = false;
    float minAlpha = 0.3f;
    int move_dis = 10;  ///< How far the stick may come to meet a press.
    int m_mode = 0;
    Ref<engine::ui::Panel> m_panel;
    Ref<Object> m_bg;
    Ref<Object> m_thumb;
    Ref<Object> m_fx;                  ///< Optional: points along the axis while the stick is held.
    Ref<engine::ui::Sprite> m_cancel;  ///< Optional.

    Role role_ = Role::kOther;
    Vec3 m_local_pos;  ///< Home.
    /// The move stick's area under a thumb, which needs more room than a mouse; none keeps the template's.
    Vec2 touch_size_{};
    Vec2 touch_center_{};
    float button_radius_ = 0;  ///< The attack stick's circle while it takes presses on itself alone.
    Vec2 joystickAxis;
    bool isForBid = false;
    bool isHolding = false;
    bool isStart = false;
    bool isCancel = false;
    std::int64_t pressed_frame_ = -1;
    bool release_waits_ = false;

    bool IsAttack = true;       ///< The attack stick follows the mouse button.
    bool IsAttackMove = false;  ///< Its last press was outside its own corner.
    bool IsJskill = false;      ///< The skill is armed.
    bool aims_from_centre_ = false;
    engine::NotCloned<Subscription> keys_;
};

}  // namespace game
