/*
 * Turns pointer events into an axis and a few flags that others poll. A press moves the stick
 * towards the finger, lights it and computes the axis; drags recompute the axis; a release puts
 * the stick back home but leaves the axis as it was. On a desktop, OnUpdate also watches the left
 * mouse button for the attack stick, and keyboard messages decide whether the attack stick or the
 * skill stick answers the mouse. Init must run before OnStart, because SetBoxCollider needs the
 * role and the saved button radius.
 */
#include "game/battle_view/input/joystick.h"

#include <cmath>

#include "engine/core/data.h"
#include "engine/ui/pointers.h"
#include "engine/ui/root.h"
#include "game/battle_view/input/skill_release.h"
#include "game/data/self.h"
#include "game/net/message.h"
#include "game/shell/joystick_registry.h"
#include "game/shell/platform_config.h"
#include "game/shell/prelude.h"

namespace game {
namespace {

constexpr float kScreenMargin = 10;

// Touch areas beyond those of the template.
constexpr float kParkedRadius = 540;
constexpr float kWholeScreenRadius = 2500;

/// The attack stick's own corner of the screen, where the mouse works it like a thumb.
constexpr Vec2 kAttackCorner{320, 309};
constexpr float kParkedAlpha = 0.01f;
/// How far from the player the mouse is when it aims an armed skill at its full range.
constexpr float kMouseReach = 420;

bool IsDesktop() { return platform_config_common::is_desktop; }

/// The pointer whose event is being handled, in interface units.
std::optional<Vec2> TouchPoint() {
    const std::optional<Vec2> pixel = ui::Pointers::position();
    return pixel ? std::optional(ui::Root::ScreenToInterface(*pixel)) : std::nullopt;
}

Vec2 Limited(Vec2 offset, float length) {
    // A zero offset is never normalised, as its length does not exceed a limit of zero or more.
    return glm::length(offset) > length ? glm::normalize(offset) * length : offset;
}

void ShowIfPresent(const Ref<Object>& part, bool shown) {
    if (part) part->SetActive(shown);
}

}  // namespace

void Joystick::Load(const engine::Data& data) {
    data.Read("radius", radius);
    data.Read("tradius", tradius);
    data.Read("inner", inner);
    data.Read("minAlpha", minAlpha);
    data.Read("move_dis", move_dis);
    data.Read("mode", m_mode);
    data.Read("touch_size", touch_size_);
    data.Read("touch_center", touch_center_);
    // The axis is the knob's offset divided by this radius.
    if (radius <= 0) data["radius"].Fail("must be above 0");

    m_panel = object().Get<Panel>("Panel");
    m_bg = object().Child("Panel/bg");
    m_thumb = object().Child("Panel/thumb");
    m_fx = object().Find("Panel/fx");
    if (const engine::Data path = data["cancel"]) m_cancel = object().Get<Sprite>(path.As<std::string>());
}

void Joystick::Remap(const engine::CloneMap& map) {
    map.Apply(m_panel);
    map.Apply(m_bg);
    map.Apply(m_thumb);
    map.Apply(m_fx);
    map.Apply(m_cancel);
}

void Joystick::Init() {
    const std::string& name = object().name();
    role_ = name == "move"     ? Role::kMove
            : name == "attack" ? Role::kAttack
            : name == "jskill" ? Role::kSkill
                               : Role::kOther;
    isForBid = false;
    m_local_pos = object().local_position();
    // Saved now, because SetBoxCollider may replace the circle's radius with the whole-screen one.
    if (const Ref<HitCircle> circle = object().GetComponent<HitCircle>()) button_radius_ = circle->radius();
    for (const Ref<Object>& part : {Ref<Object>(m_panel->object()), m_bg, m_thumb, m_fx}) {
        if (part) part->SetLocalPosition({});
    }
    Lighting(minAlpha);
    Joy::OnInit(name, this);
}

void Joystick::OnStart() {
    if (IsDesktop()) {
        keys_ =
            Message::register_handle(GameMobileKeyBoard::kMessage, {this, &Joystick::MobileKeyBoardEvent_1});
    }
    SetBoxCollider();
}

void Joystick::SetBoxCollider() {
    const Ref<HitBox> box = object().GetComponent<HitBox>();
    if (role_ == Role::kMove && box && !IsDesktop() && touch_size_ != Vec2()) {
        box->SetCenter(touch_center_);
        box->SetSize(touch_size_);
    } else if (role_ == Role::kSkill) {
        // The box stays off until the skill is armed; MobileKeyBoardEvent_1 turns it on.
        if (box) box->SetEnabled(false);
        self::IsScope = false;
    } else if (role_ == Role::kAttack) {
        object().Get<HitCircle>().SetRadius(IsDesktop() ? kWholeScreenRadius : button_radius_);
        object().Child("../attack_1").SetActive(false);
    }
}

void Joystick::OnPress(bool down) {
    if (isForBid) return;
    if (down) return Press();

    // One last look at the pointer, so that isCancel tells where it was let go. Release depends on
    // that.
    if (m_mode == 0) CalculateJoystickAxis();
    // The battle looks once a frame, and would miss a tap that began and ended between two looks.
    release_waits_ = pressed_frame_ == Time::frame();
    if (!release_waits_) Release();
}

void Joystick::OnLateUpdate() {
    // The flag is cleared as it is read, so a postponed release runs once.
    if (std::exchange(release_waits_, false)) Release();
}

void Joystick::OnDrag(Vec2 /*delta*/) {
    if (isForBid) return;
    isStart = false;
    if (m_mode == 0) CalculateJoystickAxis();
}

void Joystick::Press() {
    isCancel = false;
    isHolding = true;
    isStart = true;
    // A new press drops a release that is still waiting, which would otherwise end this hold.
    release_waits_ = false;
    pressed_frame_ = Time::frame();
    if (m_mode != 0) return;

    const Vec2 point = TouchPoint().value_or(Vec2());
    if (IsDesktop() && role_ == Role::kAttack) {
        // Points are measured from the middle of the screen with y upwards. On a 1920 by 1080
        // interface the corner is x from 640 and y up to -231; a press elsewhere counts as an
        // attack move.
        const Vec2 half = ui::Root::size() / 2.0f;
        IsAttackMove = point.y > kAttackCorner.y - half.y || point.x < half.x - kAttackCorner.x;
    }
    // Decided before MoveTowards, which shifts the stick's position. A press on the armed skill's
    // stick itself still aims from the stick.
    aims_from_centre_ = IsJskill && glm::distance(point, Vec2(object().position())) > radius;

    MoveTowards(point);
    Lighting(1);
    ShowIfPresent(m_fx, true);
    if (m_cancel) m_cancel->object().SetActive(true);
    // Comes after the move, since the offset is taken from the stick's new place.
    CalculateJoystickAxis();
}

void Joystick::Release() {
    isHolding = false;
    isStart = false;
    if (m_mode != 0) return;

    Rest();
    // Rest has already brought the stick home; this restores its look and its whole-screen circle.
    if (IsDesktop() && role_ == Role::kAttack) SetParked(false);
    // The battle announces only the releases that fire. Left armed, a cancelled skill would take the next
    // click.
    if (role_ == Role::kSkill && isCancel) {
        self::IsScope = false;
        // On a desktop the sticks listen to this message too: it disarms the skill stick and gives
        // the mouse back to the attack stick.
        Message::add_message(SkillReleaseMessage(Skillrelease::Release));
    }
}

void Joystick::Rest() {
    m_thumb->SetLocalPosition({});
    ShowIfPresent(m_fx, false);
    if (m_cancel) m_cancel->object().SetActive(false);
    Lighting(minAlpha);
    object().SetLocalPosition(m_local_pos);
}

void Joystick::MoveTowards(Vec2 point) {
    // Keeps the whole stick on screen with a margin. With a radius of 100 on 1920 by 1080, its
    // centre stays within 850 and 430 of the middle.
    const Vec2 reach = ui::Root::size() / 2.0f - (radius + kScreenMargin);
    const Vec3 wanted = object().parent()->PointToLocal(Vec3(glm::min(glm::max(point, -reach), reach), 0));
    // The limit counts from home and not from the current place, so repeated presses cannot make
    // the stick wander.
    object().SetLocalPosition(m_local_pos + Vec3(Limited(wanted - m_local_pos, move_dis), 0));
}

void Joystick::CalculateJoystickAxis() {
    const std::optional<Vec2> point = TouchPoint();
    if (!point) return;

    // From the centre, the mouse's distance is scaled so that kMouseReach equals one radius: with
    // a radius of 100, a mouse 210 away gives an offset of 50 and an axis of 0.5.
    const Vec2 offset =
        aims_from_centre_ ? *point * (radius / kMouseReach) : *point - Vec2(object().position());
    // With `inner`, a radius of 100 and a tradius of 30, the knob stops at 70, so the axis is at
    // most 0.7 long.
    const Vec2 knob = Limited(offset, inner ? radius - tradius : radius);
    m_thumb->SetLocalPosition(Vec3(knob, 0));
    joystickAxis = knob / static_cast<float>(radius);
    if (m_fx) m_fx->SetLocalEulerAngles({0, 0, Axis2Angle(true)});
    if (m_cancel) {
        const int cancel_radius = m_cancel->width() / 2;
        isCancel = glm::distance(*point, Vec2(m_cancel->object().position())) <= cancel_radius;
    }
}

float Joystick::Axis2Angle(bool in_degrees) const {
    float angle = std::atan2(joystickAxis.y, joystickAxis.x);
    // atan2 gives negative angles below the x axis; straight down becomes 270 degrees instead of
    // -90.
    if (angle < 0) angle += 2 * engine::kPi;
    return in_degrees ? angle * engine::kRadToDeg : angle;
}

void Joystick::setForBid(bool forbid) {
    isForBid = forbid;
    if (!forbid || !isHolding) return;
    // OnPress ignores the coming release of a forbidden stick, so the hold has to end here.
    isHolding = false;
    isStart = false;
    Rest();
}

void Joystick::Lighting(float alpha) { m_panel->SetAlpha(alpha); }

void Joystick::OnUpdate() {
    if (IsDesktop() && role_ == Role::kAttack && IsAttack) TakeMouse();
}

void Joystick::TakeMouse() {
    const engine::Input& input = engine::Input::Current();
    // The press event has already set isHolding and IsAttackMove. A click in the corner shrinks
    // the circle to the button; one elsewhere parks the stick over the player.
    if (isHolding && input.WasPointerPressed(engine::kLeftMouseButton)) {
        if (IsAttackMove) {
            SetParked(true);
        } else {
            object().Get<HitCircle>().SetRadius(button_radius_);
        }
    }
    // A button released and pressed again within one frame is still held, and does not end the
    // hold.
    if (input.WasPointerReleased(engine::kLeftMouseButton) &&
        !input.IsPointerHeld(engine::kLeftMouseButton)) {
        OnPress(false);
    }
}

/// Parked, the stick lies unseen over the player, and a picture of it stands in its corner.
void Joystick::SetParked(bool parked) {
    object().Get<Panel>().SetAlpha(parked ? kParkedAlpha : 1);
    object().Get<HitCircle>().SetRadius(parked ? kParkedRadius : kWholeScreenRadius);
    object().Child("../attack_1").SetActive(parked);
    object().Child("Panel").SetActive(!parked);
    object().Child("Sprite").SetActive(!parked);
    // At the centre of the screen the usual offset from the stick's position becomes an offset
    // from the player. Rest undoes this move on release.
    if (parked) object().SetPosition({});
}

void Joystick::MobileKeyBoardEvent_1(const s_message& message) {
    const Params& args = message.m_object;
    if (args.Text(0) != "skillrelease" || args.Or<SkillType>(1) != SkillType::Skill_3) return;
    const Skillrelease state = args.Or<Skillrelease>(2);
    const bool armed = state == Skillrelease::Scope;
    // The other states leave the sticks as they are.
    if (!armed && state != Skillrelease::Release && state != Skillrelease::Die) return;

    // While the skill is armed the mouse button belongs to it, so the attack stick stops watching
    // it.
    if (role_ == Role::kAttack) IsAttack = !armed;
    if (role_ != Role::kSkill) return;
    IsJskill = armed;
    if (const Ref<HitBox> box = object().GetComponent<HitBox>()) box->SetEnabled(armed);
}

}  // namespace game
