#include "host/core/entity_components.h"

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/ui/pointers.h"
#include "host/core/client_console.h"
#include "host/core/client_tools.h"
#include "host/core/extension.h"

namespace Tavrin::Game {
namespace {

using engine::Key;
using engine::Vec3;

engine::Input& Input() { return engine::Input::Current(); }

/// Vectors this close are the same, as the engine's equality has it.
bool Same(const Vec3& a, const Vec3& b) { return glm::dot(a - b, a - b) < 1e-10f; }

float Axis(Key negative, Key negative_too, Key positive, Key positive_too) {
    const bool down = Input().IsHeld(negative) || Input().IsHeld(negative_too);
    const bool up = Input().IsHeld(positive) || Input().IsHeld(positive_too);
    return static_cast<float>(up) - static_cast<float>(down);
}

/// The middle of the screen's width, on a whole pixel.
int MiddleColumn() { return engine::Screen::width() / 2; }

}  // namespace

float InputLinstenerComponent::CustomDiveceInputListener::GetHorizontal() {
    return Axis(Key::kLeft, Key::kA, Key::kRight, Key::kD);
}
float InputLinstenerComponent::CustomDiveceInputListener::GetVertical() {
    return Axis(Key::kDown, Key::kS, Key::kUp, Key::kW);
}
bool InputLinstenerComponent::CustomDiveceInputListener::GetKeyDown(Key key) {
    return Input().WasPressed(key);
}
bool InputLinstenerComponent::CustomDiveceInputListener::GetKey(Key key) { return Input().IsHeld(key); }
bool InputLinstenerComponent::CustomDiveceInputListener::GetKeyUp(Key key) {
    auto& [frame, was_held] = held_[key];
    const bool held = Input().IsHeld(key);
    // Asked once a frame, this sees the frame on which the key was let go.
    const bool released = frame == engine::Time::frame() - 1 && was_held && !held;
    frame = engine::Time::frame();
    was_held = held;
    return released;
}

void InputLinstenerComponent::Awake(const Objects& dataList) {
    camera = Extension::GetAndCast<engine::Ref<engine::Camera>>(dataList);
    _deviceInputChannel = Extension::GetAndCast<std::shared_ptr<IListenerDeviceInputChannel>>(dataList);
    fSMComponent = EntityExtension::GetComponent<FSMComponent>(*entity);
    transformComponent = EntityExtension::GetComponent<TransformComponent>(*entity);
    if (transformComponent && transformComponent->gameObject)
        characterController = transformComponent->gameObject->GetComponent<CharacterController>();
    Client::Tools::AddUpdate({this, &InputLinstenerComponent::Execute});
}

void InputLinstenerComponent::Dispose() {
    Client::Tools::RemoveCallback({this, &InputLinstenerComponent::Execute});
    camera = nullptr;
    fSMComponent = nullptr;
    transformComponent = nullptr;
    characterController = nullptr;
}

void InputLinstenerComponent::Execute() {
    if (!_deviceInputChannel || !fSMComponent || !camera || !transformComponent ||
        !transformComponent->gameObject || !characterController)
        throw NullReferenceException(
            "the input component needs a camera, an input channel, a state machine and a character "
            "controller");
    const float h = _deviceInputChannel->GetHorizontal(), v = _deviceInputChannel->GetVertical();
    if (h == 0 && v == 0) {
        fSMComponent->Switch<NoneState>();
        return;
    }
    const bool started = fSMComponent->Switch<RunState>();
    const float yaw = camera->object().euler_angles().y;
    const Vec3 direction = engine::Euler({0, yaw, 0}) * Vec3(h, 0, v);
    engine::Object& body = *transformComponent->gameObject;
    if (started) {
        const Vec3 own = transformComponent->rotation();
        transformComponent->set_rotation({own.x, yaw, own.z});
    } else {
        body.SetRotation(engine::LookRotation(direction, body.up()));
    }
    characterController->SimpleMove(direction * kSpeed);
}

LookAtEntityComponent::LookAtEntityComponent()
    : screne(static_cast<float>(MiddleColumn()), static_cast<float>(engine::Screen::height()), 0) {}

void LookAtEntityComponent::Awake(const Objects& dataList) {
    camera = Extension::GetAndCast<engine::Ref<engine::Camera>>(dataList, std::size_t{0});
    if (!camera) return;
    // Read as they always were, and not used: the offset and the pitch are fixed.
    Extension::CastOrDefault<Vec3>(dataList, 1, Vec3(2, 2.2f, -1));
    Extension::CastOrDefault<Vec3>(dataList, 2, Vec3(12, 0, 0));
    isRotation = Extension::CastOrDefault<bool>(dataList, 3, true);
    transformComponent = EntityExtension::GetComponent<TransformComponent>(*entity);
    if (!transformComponent) {
        Client::Console::WriteLine("the entity is not find TransformComponent");
        return;
    }
    const Vec3 target = transformComponent->position();
    engine::Object& eye = camera->object();
    eye.SetPosition({target.x, kStartHeight, target.z - kStartDistance});
    eye.SetRotation(engine::LookRotation(target - eye.position(), engine::kUp));
    offset = eye.position() - target;
    Client::Tools::LateUpdate({this, &LookAtEntityComponent::Execute});
}

void LookAtEntityComponent::Dispose() {
    Client::Tools::RemoveCallback({this, &LookAtEntityComponent::Execute});
}

void LookAtEntityComponent::Execute() {
    EnsureRotationCamera();
    EnsureFollowEntity();
}

void LookAtEntityComponent::EnsureRotationCamera() {
    if (!isRotation) return;
    engine::Input& input = Input();
    const engine::Vec2 pointer = input.mouse_position();
    if (input.WasPointerPressed(engine::kLeftMouseButton)) {
        if (engine::ui::Pointers::HitTest(pointer)) {
            isCheckRotation = false;
            return;
        }
        isCheckRotation = true;
    }
    if (input.WasPointerReleased(engine::kLeftMouseButton)) {
        isCheckRotation = true;
        orgins = Vec3(0);
    }
    if (!input.IsPointerHeld(engine::kLeftMouseButton) || !isCheckRotation || !camera || !transformComponent)
        return;
    const Vec3 m(pointer, 0);
    if (m.x < screne.x) return;
    if (Same(orgins, Vec3(0))) {
        orgins = m;
        return;
    }
    if (Same(m, orgins)) return;
    const float sx = screne.x;
    const float angle = ((m.x - sx) / sx - (orgins.x - sx) / sx) * 360;
    const Vec3 target = transformComponent->position();
    const Vec3 r = engine::AngleAxis(angle, transformComponent->gameObject->up()) * offset;
    engine::Object& eye = camera->object();
    const float yaw = eye.euler_angles().y;
    eye.SetPosition({target.x + r.x, eye.position().y, target.z + r.z});
    eye.SetEulerAngles({kPitch, yaw + angle, 0});
    offset = eye.position() - target;
    orgins = m;
}

void LookAtEntityComponent::EnsureFollowEntity() {
    if (transformComponent && camera) camera->object().SetPosition(transformComponent->position() + offset);
}

void LookAtEntityComponent::SetCursor(bool visible) { Input().cursor_visible = visible; }
bool LookAtEntityComponent::GetCursor() { return Input().cursor_visible; }

void PhysiceComponent::Awake(const Objects& /*dataList*/) {
    _transformComponent = EntityExtension::GetComponent<TransformComponent>(*entity);
    if (!_transformComponent || !_transformComponent->gameObject)
        throw NullReferenceException("contacts need the entity's scene object");
    EntityPhysiceContext& context = _transformComponent->gameObject->AddComponent<EntityPhysiceContext>();
    context.entity = entity;
    context.physice = this;
    _physiceContext = &context;
    contexts_.push_back(_physiceContext);
}

void PhysiceComponent::Dispose() {
    for (const auto& context : contexts_)
        if (context) context->physice = nullptr;
    contexts_.clear();
}

void PhysiceComponent::OnEntryCollider(const Entity& other) {
    Client::Console::WriteLine("[ENTRY]" + std::to_string(other.guid()));
}
void PhysiceComponent::OnExitCollider(const Entity& other) {
    Client::Console::WriteLine("[EXIT]" + std::to_string(other.guid()));
}
void PhysiceComponent::OnStayCollider(const Entity& other) {
    Client::Console::WriteLine("[STAY]" + std::to_string(other.guid()));
}

void PhysiceComponent::EntityPhysiceContext::OnContact(ContactPhase phase, bool /*trigger*/,
                                                       Collider& other) {
    const auto context = other.object().GetComponent<EntityPhysiceContext>();
    if (!context || !physice || !context->entity) return;
    switch (phase) {
        case ContactPhase::Enter:
            physice->OnEntryCollider(*context->entity);
            break;
        case ContactPhase::Exit:
            physice->OnExitCollider(*context->entity);
            break;
        case ContactPhase::Stay:
            physice->OnStayCollider(*context->entity);
            break;
    }
}

}  // namespace Tavrin::Game
