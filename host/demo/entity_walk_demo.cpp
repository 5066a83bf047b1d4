#include "host/demo/entity_walk_demo.h"

#include "engine/core/data.h"
#include "engine/core/templates.h"
#include "host/core/client_console.h"
#include "host/core/client_game.h"
#include "host/core/entity_components.h"
#include "host/core/language_setting.h"

namespace Tavrin::Demo {
namespace {

using Game::Entity;

/// Reports contacts on the demonstration's own label as well as in the log.
class ShownContacts : public Game::PhysiceComponent {
public:
    void OnEntryCollider(const Entity& other) override {
        PhysiceComponent::OnEntryCollider(other);
        if (report)
            report->SetText(Client::Console::Format(Client::Language::Get(EntityWalkDemo::kBumpedInto),
                                                    {std::to_string(other.guid())}));
    }
    void OnExitCollider(const Entity& other) override {
        PhysiceComponent::OnExitCollider(other);
        if (report) report->SetText("");
    }
    void OnStayCollider(const Entity&) override {}

    static inline engine::Ref<engine::ui::Label> report;
};

/// Crates are quiet: the walker's side says what happened.
class QuietContacts : public Game::PhysiceComponent {
public:
    void OnEntryCollider(const Entity&) override {}
    void OnExitCollider(const Entity&) override {}
    void OnStayCollider(const Entity&) override {}
};

Value Bound(engine::Object& object) { return engine::Ref<engine::Object>(&object); }

}  // namespace

void EntityWalkDemo::Load(const engine::Data& data) {
    walker_ = &object().Child(data["walker"].As<std::string>());
    camera_ = &object().Child(data["camera"].As<std::string>());
    crates_ = &object().Child(data["crates"].As<std::string>());
    report_ = &object().Get<engine::ui::Label>(data["report"].As<std::string>());
    if (const engine::Data texts = data["texts"]) texts_.Load(object(), texts);
}

void EntityWalkDemo::Remap(const engine::CloneMap& map) {
    map.Apply(walker_);
    map.Apply(camera_);
    map.Apply(crates_);
    map.Apply(report_);
    texts_.Remap(map);
}

void EntityWalkDemo::OnStart() {
    texts_.Show();
    Client::Game::Initialized();
    const auto world = Client::Game::CreateWorld<WalkWorld>();
    // The stage's camera stays the base of the stack and draws only the sky; the world's camera follows.
    const engine::Ref<engine::Camera> stage = camera_->GetComponent<engine::Camera>();
    const engine::Ref<engine::Camera> camera = world->camera();
    camera->field_of_view = stage->field_of_view;
    camera->far_plane = stage->far_plane;

    const auto walker = WorldExtension::NewEntity(world);
    EntityExtension::AddComponent<Game::TransformComponent>(walker, {Bound(*walker_), walker_->position()});
    EntityExtension::AddComponent<Game::FSMComponent>(
        walker, {std::shared_ptr<Game::FSMState>(std::make_shared<Game::NoneState>("Idle")),
                 std::shared_ptr<Game::FSMState>(std::make_shared<Game::RunState>("Run"))});
    EntityExtension::AddComponent<Game::InputLinstenerComponent>(
        walker, {camera, std::shared_ptr<Game::IListenerDeviceInputChannel>(
                             std::make_shared<Game::InputLinstenerComponent::CustomDiveceInputListener>())});
    EntityExtension::AddComponent<Game::LookAtEntityComponent>(walker, {camera});
    ShownContacts::report = report_;
    EntityExtension::AddComponent<ShownContacts>(walker);

    for (const auto& crate : crates_->children()) {
        const auto entity = WorldExtension::NewEntity(world, crate->sibling_index() + 1);
        EntityExtension::AddComponent<Game::TransformComponent>(
            entity, {Bound(*crate), crate->position(), crate->euler_angles(), crate->local_scale()});
        EntityExtension::AddComponent<QuietContacts>(entity);
    }
}

void RegisterDemoComponents() {
    engine::Templates::Register<EntityWalkDemo, Collider, CharacterController>();
}

}  // namespace Tavrin::Demo
