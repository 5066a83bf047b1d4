#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/input.h"
#include "engine/scene/camera.h"
#include "host/core/contacts.h"
#include "host/core/fsm.h"

namespace Tavrin::Game {

/// Where two input axes come from.
class IListenerDeviceInputChannel : public Instance {
public:
    virtual float GetHorizontal() = 0;
    virtual float GetVertical() = 0;
    virtual bool GetKeyDown(engine::Key key) = 0;
    virtual bool GetKey(engine::Key key) = 0;
    virtual bool GetKeyUp(engine::Key key) = 0;
    virtual void Dispose() {}
};

/// Moves the entity's scene object by two input axes relative to the camera's heading, each frame, and
/// switches its state machine between standing and running.
class InputLinstenerComponent : public EntityComponent {
public:
    /// The axes "Horizontal" and "Vertical" from the arrow keys or WASD, and the keys themselves.
    class CustomDiveceInputListener : public IListenerDeviceInputChannel {
    public:
        float GetHorizontal() override;
        float GetVertical() override;
        bool GetKeyDown(engine::Key key) override;
        bool GetKey(engine::Key key) override;
        bool GetKeyUp(engine::Key key) override;

    private:
        /// Whether each key asked about was held, as of which frame.
        std::map<engine::Key, std::pair<std::int64_t, bool>> held_;
    };

    static constexpr float kSpeed = 2;

    /// Set-up data: the camera and the input channel, anywhere in the list.
    void Awake(const Objects& dataList) override;
    void Dispose() override;
    virtual void Execute();

    engine::Ref<engine::Camera> camera;
    std::shared_ptr<FSMComponent> fSMComponent;
    std::shared_ptr<TransformComponent> transformComponent;
    engine::Ref<CharacterController> characterController;
    std::shared_ptr<IListenerDeviceInputChannel> _deviceInputChannel;
};

/// Keeps a camera at a fixed offset from the entity, after each frame; a drag on the right half of the
/// screen orbits it round the entity.
class LookAtEntityComponent : public EntityComponent {
public:
    static constexpr float kPitch = 12;
    static constexpr float kStartHeight = 2;
    static constexpr float kStartDistance = 4;

    LookAtEntityComponent();

    /// Set-up data: the camera (required), two unused vectors, and whether dragging orbits.
    void Awake(const Objects& dataList) override;
    void Dispose() override;
    virtual void Execute();
    void EnsureRotationCamera();
    void EnsureFollowEntity();
    static void SetCursor(bool visible);
    static bool GetCursor();

    engine::Vec3 orgins{0};
    bool isRotation = true;
    bool isCheckRotation = true;
    engine::Vec3 offset{0};
    engine::Ref<engine::Camera> camera;
    std::shared_ptr<TransformComponent> transformComponent;
    /// x: half the screen's width in whole pixels.
    engine::Vec3 screne{0};
};

/// Reports contacts between the scene objects of entities.
class PhysiceComponent : public EntityComponent {
public:
    /// Ties the entity's scene object to this component.
    class EntityPhysiceContext : public engine::Component, public ContactReceiver {
    public:
        void OnContact(ContactPhase phase, bool trigger, Collider& other) override;

        std::shared_ptr<Entity> entity;
        PhysiceComponent* physice = nullptr;
    };

    void Awake(const Objects& dataList) override;
    void Dispose() override;
    virtual void OnEntryCollider(const Entity& other);
    virtual void OnExitCollider(const Entity& other);
    virtual void OnStayCollider(const Entity& other);

    engine::Ref<EntityPhysiceContext> _physiceContext;
    std::shared_ptr<TransformComponent> _transformComponent;

private:
    /// Every context a set-up added, the last one among them: each points back here.
    std::vector<engine::Ref<EntityPhysiceContext>> contexts_;
};

}  // namespace Tavrin::Game
